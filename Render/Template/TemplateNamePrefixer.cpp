/*
 * Renames a parsed template in place. apply walks the root object's members, sends compositions
 * through renameComp and then handles offsets and assets in passes of their own. Below a
 * composition, layer sources take the prefix and missing uuids are generated, after which a second
 * sweep over the same layers turns parent indices into uuids. New text is copied into the
 * document's own allocator, so it lives as long as the document. Each call adds the prefix again,
 * so a document should pass through once.
 */
#include "Render/Template/TemplateNamePrefixer.h"

#include <cstdint>
#include <utility>

#include "Render/Core/Identifiers.h"
#include "Render/Core/JsonReader.h"

namespace KYVideoEngine::Core {
namespace {

bool isAnyOf(const rapidjson::Value& name, std::initializer_list<const char*> texts) {
    for (const char* text : texts) {
        if (jsonNameIs(name, text)) return true;
    }
    return false;
}

// The layer index an integer "parent" names, or -1 when it names none.
int64_t parentIndex(const rapidjson::Value& parent, rapidjson::SizeType layerCount) {
    // With 3 layers, 2 stays 2, while 3 and -1 both give -1. The comparison is made in 64 bits, so
    // a huge index can't wrap round to a valid one.
    if (parent.IsInt64()) {
        const int64_t index = parent.GetInt64();
        return index >= 0 && index < static_cast<int64_t>(layerCount) ? index : -1;
    }
    return -1;  // an unsigned value past the int64 range is past every layer
}

}  // namespace

TemplateNamePrefixer::TemplateNamePrefixer(rapidjson::Document& document, std::string prefix)
    : mDocument(document), mPrefix(std::move(prefix)) {}

void TemplateNamePrefixer::apply(bool dynamic) {
    if (!mDocument.IsObject()) return;
    for (auto& member : mDocument.GetObject()) {
        auto& value = member.value;
        if (jsonNameIs(member.name, "main")) {
            if (value.IsString()) prefixString(value);
        } else if (dynamic && isAnyOf(member.name, {"sources", "others", "segments"})) {
            if (!value.IsArray()) continue;
            for (auto& comp : value.GetArray()) renameComp(comp);
        } else if (dynamic && isAnyOf(member.name, {"entrance", "exit", "foreground", "background"})) {
            // These members hold one composition instead of an array; renameComp ignores a value
            // that is no object.
            renameComp(value);
        } else if (!dynamic && jsonNameIs(member.name, "comps")) {
            if (!value.IsArray()) continue;
            for (auto& comp : value.GetArray()) renameComp(comp);
        }
    }
    // Then the offsets, which name compositions, and the assets.
    for (auto& member : mDocument.GetObject()) {
        if (dynamic && jsonNameIs(member.name, "offsets")) renameOffsets(member.value);
    }
    for (auto& member : mDocument.GetObject()) {
        if (!jsonNameIs(member.name, "assets") || !member.value.IsArray()) continue;
        for (auto& asset : member.value.GetArray()) renameAsset(asset);
    }
}

void TemplateNamePrefixer::prefixString(rapidjson::Value& value) {
    // With the prefix "a_", "intro" becomes "a_intro". The text is built apart from the value
    // because SetString overwrites it, and is copied with the allocator because this string ends
    // with the method.
    std::string text = mPrefix;
    text.append(value.GetString(), value.GetStringLength());
    value.SetString(text.data(), static_cast<rapidjson::SizeType>(text.size()), mDocument.GetAllocator());
}

void TemplateNamePrefixer::renameComp(rapidjson::Value& comp) {
    if (!comp.IsObject()) return;
    for (auto& member : comp.GetObject()) {
        if (jsonNameIs(member.name, "name") && member.value.IsString()) prefixString(member.value);
        if (!jsonNameIs(member.name, "layers") || !member.value.IsArray()) continue;
        bool hasParent = false;
        for (auto& layer : member.value.GetArray()) renameLayer(layer, hasParent);
        // Parents wait until every layer of the array has its uuid, since a parent index may point
        // at a later layer. The flag spares arrays without integer parents the second sweep.
        if (hasParent) resolveParents(member.value);
    }
}

void TemplateNamePrefixer::renameLayer(rapidjson::Value& layer, bool& hasParent) {
    if (!layer.IsObject()) return;
    for (auto& member : layer.GetObject()) {
        // An empty source stays empty; with the prefix alone it would look like the name of a
        // source.
        if (jsonNameIs(member.name, "source") && member.value.IsString() &&
            member.value.GetStringLength() > 0)
            prefixString(member.value);
        if (jsonNameIs(member.name, "parent") && isJsonInteger(member.value)) hasParent = true;
    }
    const auto uuid = layer.FindMember("uuid");
    // A string uuid is kept as it is, without the prefix. The return comes after the loop, so such
    // a layer has already had its source renamed.
    if (uuid != layer.MemberEnd() && uuid->value.IsString()) return;
    // A "uuid" of another type would shadow the generated one for every
    // reader that looks the member up, so it goes.
    for (auto it = layer.FindMember("uuid"); it != layer.MemberEnd(); it = layer.FindMember("uuid"))
        layer.EraseMember(it);
    const std::string generated = "layer_" + nextSequenceId();
    auto& allocator = mDocument.GetAllocator();
    // Added only now that the walk over the members is over, since adding one may move the member
    // storage.
    layer.AddMember(
        "uuid",
        rapidjson::Value(generated.data(), static_cast<rapidjson::SizeType>(generated.size()), allocator),
        allocator);
}

void TemplateNamePrefixer::resolveParents(rapidjson::Value& layers) {
    const rapidjson::SizeType count = layers.Size();
    for (auto& layer : layers.GetArray()) {
        if (!layer.IsObject()) continue;
        for (auto& member : layer.GetObject()) {
            if (!jsonNameIs(member.name, "parent") || !isJsonInteger(member.value)) continue;
            // The index must be read before the next line overwrites the value that holds it.
            const int64_t index = parentIndex(member.value, count);
            // The empty string is the result for each way out below; only a target layer with a
            // string uuid replaces it. A parent of 0 thus becomes the uuid of the first layer in
            // the array.
            member.value.SetString("", 0, mDocument.GetAllocator());
            if (index < 0) continue;
            const auto& target = layers[static_cast<rapidjson::SizeType>(index)];
            if (!target.IsObject()) continue;
            const auto uuid = target.FindMember("uuid");
            if (uuid == target.MemberEnd() || !uuid->value.IsString()) continue;
            member.value.SetString(uuid->value.GetString(), uuid->value.GetStringLength(),
                                   mDocument.GetAllocator());
        }
    }
}

void TemplateNamePrefixer::renameOffsets(rapidjson::Value& offsets) {
    if (!offsets.IsObject()) return;
    // The composition name is the member's key here, so the key is rewritten and the value stays
    // untouched.
    for (auto& member : offsets.GetObject()) prefixString(member.name);
}

void TemplateNamePrefixer::renameAsset(rapidjson::Value& asset) {
    if (!asset.IsObject()) return;
    const auto type = asset.FindMember("type");
    // Only an asset of type 3 has its "name" prefixed, to keep pace with the composition names.
    // With a missing or non-integer type just the "key" changes, which layer sources refer to with
    // the same prefix.
    const bool isComposition = type != asset.MemberEnd() && type->value.IsInt() && type->value.GetInt() == 3;
    for (auto& member : asset.GetObject()) {
        if (!member.value.IsString()) continue;
        if (jsonNameIs(member.name, "key") || (isComposition && jsonNameIs(member.name, "name")))
            prefixString(member.value);
    }
}

}  // namespace KYVideoEngine::Core
