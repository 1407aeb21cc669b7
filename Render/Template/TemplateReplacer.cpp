/*
 * Brings a replace configuration into the render root's layers. For a dynamic template
 * parseReplaceConfig matches each element with layers and returns records that carry the element's
 * JSON; applyReplaceables later parses that JSON again and switches the sources or texts of the
 * recorded layers. For other templates the texts go straight into the sources' change sets while
 * parsing, and no records come back. Records hold plain pointers to layers and compositions, so
 * they must be applied while these still exist.
 */
#include "Render/Template/TemplateReplacer.h"

#include <rapidjson/document.h>

#include "Render/Core/Color.h"
#include "Render/Core/Identifiers.h"
#include "Render/Core/JsonReader.h"
#include "Render/Graph/RenderAVLayer.h"
#include "Render/Graph/RenderComp.h"
#include "Render/Graph/RenderManager.h"
#include "Render/Media/AVSource.h"
#include "Render/Template/AssetConfig.h"
#include "Render/Template/Config.h"
#include "Render/Template/DynamicConstructResult.h"
#include "Render/log/corelog.h"
#include "Render/text/TextChangeSet.h"

namespace KYVideoEngine::Core {

namespace {

// Values of an element's "type" that applyReplaceables acts on. Other numbers, and the 0 it
// assumes for a missing type, change nothing.
constexpr int32_t kRecordMedia = 1;
constexpr int32_t kRecordTextImage = 2;
constexpr int32_t kRecordText = 3;

// The element must be an object, which parseDynamicReplaces checks first. The item travels in the
// record for its receiver; applyReplaceables works from the stored JSON instead.
ReplaceItem readReplaceItem(const rapidjson::Value& element) {
    ReplaceItem item;
    for (const auto& member : element.GetObject()) {
        const auto& name = member.name;
        const auto& value = member.value;
        if (jsonNameIs(name, "d_key_prefix")) {
            readJsonString(value, item.mDKeyPrefix);
        } else if (jsonNameIs(name, "d_key")) {
            readJsonString(value, item.mDKey);
        } else if (jsonNameIs(name, "type")) {
            readJsonInt(value, item.mType);
        } else if (jsonNameIs(name, "text")) {
            readJsonString(value, item.mText);
        } else if (jsonNameIs(name, "fill")) {
            readJsonString(value, item.mFill);
        } else if (jsonNameIs(name, "stroke")) {
            readJsonString(value, item.mStroke);
        } else if (jsonNameIs(name, "font_file")) {
            readJsonString(value, item.mFontFile);
        } else if (jsonNameIs(name, "file")) {
            readJsonString(value, item.mFile);
        }
    }
    return item;
}

// A group layer without a ui key stands for the first user of its source
// that has one.
RenderLayer* keyedGroupLayer(RenderAVLayer* layer) {
    // A null layer and a layer with a key of its own come back unchanged.
    if (!layer || !layer->uiKey().empty()) return layer;
    AVSource* source = layer->source();
    if (!source) return layer;
    for (RenderLayer* user : source->users()) {
        if (!user->uiKey().empty()) return user;
    }
    // No user of the source has a key either, so the caller goes on with an empty one.
    return layer;
}

// "dimg" followed by something becomes prefix followed by it.
std::string groupElementKey(const std::string& layerKey, const std::string& prefix, size_t elementIndex) {
    std::string key = layerKey;
    // With the prefix "dtext" and element index 0, "dimg7" gives "dtext7.1". A bare "dimg" is too
    // short for the exchange and gives "dimg.1", as any other key only gains the number, which
    // counts from 1.
    if (key.size() >= 5 && key.compare(0, 4, "dimg") == 0) key = prefix + key.substr(4);
    return key + "." + std::to_string(elementIndex + 1);
}

}  // namespace

TemplateReplacer::TemplateReplacer(RenderManager* root) : mRoot(root) {}

TemplateReplacer::~TemplateReplacer() = default;

std::vector<ReplaceableData> TemplateReplacer::parseReplaceConfig() {
    std::vector<ReplaceableData> records;
    // The methods called from here use the root and its config unchecked, relying on this test.
    Config* config = mRoot ? mRoot->config() : nullptr;
    if (!config || config->replaceJson().empty()) {
        logInfo("Replace config is empty!");
        return records;
    }
    rapidjson::Document document;
    if (!parseJsonDocument(document, config->replaceJson()) || !document.IsArray()) {
        logWarn("Replace config parse error!");
        return records;
    }
    // The type is a set of bits, so it is masked and not compared as a whole.
    if ((config->type() & Config::kTypeDynamic) != 0) {
        parseDynamicReplaces(document, records);
    } else {
        applyPowerTexts(document);
    }
    return records;
}

void TemplateReplacer::parseDynamicReplaces(const rapidjson::Value& entries,
                                            std::vector<ReplaceableData>& out) {
    // Counts only entries with a main file, and the count is the index for replaceableAsset. If
    // the second of three entries has no main file, the first is group 0 and the third is group 1.
    // It rises before "replaces" is checked, so an entry without replacements still takes its
    // number.
    int64_t group = -1;
    for (const rapidjson::Value& entry : entries.GetArray()) {
        if (!entry.IsObject()) continue;
        const std::string mainFile = jsonStringMember(entry, "main_file");
        if (!mainFile.empty()) ++group;
        if (!entry.HasMember("replaces") || !entry["replaces"].IsArray()) continue;
        size_t index = 0;
        for (const rapidjson::Value& element : entry["replaces"].GetArray()) {
            // Counted before the object check, because the position in the array is part of the
            // key that collectByGroup looks for; a skipped element must not shift the ones after
            // it.
            const size_t elementIndex = index++;
            if (!element.IsObject()) continue;
            ReplaceableData data;
            if (mainFile.empty()) {
                collectByKey(element, data);
            } else {
                collectByGroup(element, group, elementIndex, data);
            }
            data.mItem = readReplaceItem(element);
            // An element that reaches no layer still yields a record, so the result has one record
            // for each object element. What identifies it depends on the lookup: its JSON when
            // searched by key, the main file when searched by group.
            if (data.mLayers.empty() || data.mComps.empty()) {
                if (mainFile.empty()) {
                    logWarn("Can not find [d_key] or [d_key] is empty!");
                    data.mEntryJson = compactJson(element);
                } else {
                    logWarn("Can not find replaceable layer on %s!", mainFile.c_str());
                    data.mMainFile = mainFile;
                }
                data.mLayers.clear();
                data.mComps.clear();
            } else {
                data.mFound = true;
                data.mEntryJson = compactJson(element);
                data.mMainFile = mainFile;
            }
            out.push_back(std::move(data));
        }
    }
}

void TemplateReplacer::collectByKey(const rapidjson::Value& element, ReplaceableData& data) {
    const std::string key = jsonStringMember(element, "d_key");
    if (key.empty()) return;
    std::vector<RenderLayer*> layers;
    mRoot->findLayersByUiKey(key, layers);
    for (RenderLayer* layer : layers) {
        // Several layers may share the key, and each audio-video layer among them is taken.
        if ((layer->flags() & RenderLayer::kFlagAudioVideo) == 0) continue;
        auto* avLayer = dynamic_cast<RenderAVLayer*>(layer);
        if (!avLayer) continue;
        data.mLayers.push_back(avLayer);
        // The root stands for the composition here, which keeps mComps in step with mLayers entry
        // by entry.
        data.mComps.push_back(mRoot);
    }
}

void TemplateReplacer::collectByGroup(const rapidjson::Value& element, int64_t group, size_t elementIndex,
                                      ReplaceableData& data) {
    // Used when the element names no prefix of its own.
    std::string prefix = "dtext";
    if (element.HasMember("d_key_prefix")) readJsonString(element["d_key_prefix"], prefix);
    const DynamicConstructResult* result =
        group < 0 ? nullptr : mRoot->replaceableAsset(static_cast<size_t>(group));
    if (!result) return;
    for (size_t k = 0; k < result->mLayers.size(); ++k) {
        // The group's layer itself is not the target. Its key only serves to build the key of the
        // element's layer, which is then searched for in the composition at the same index.
        const RenderLayer* layer = keyedGroupLayer(result->mLayers[k]);
        RenderComp* comp = k < result->mComps.size() ? result->mComps[k] : nullptr;
        if (!layer || !comp) continue;
        std::vector<RenderLayer*> found;
        comp->findLayersByUiKey(groupElementKey(layer->uiKey(), prefix, elementIndex), found);
        // Only the first match in each composition counts; if that is no audio-video layer, the
        // composition adds nothing.
        if (found.empty() || (found.front()->flags() & RenderLayer::kFlagAudioVideo) == 0) continue;
        auto* target = dynamic_cast<RenderAVLayer*>(found.front());
        if (!target) continue;
        data.mLayers.push_back(target);
        data.mComps.push_back(comp);
    }
}

void applyPowerTextMembers(const rapidjson::Value& object, TextChangeSet& changes) {
    // Cleared before the type check, so a value that is no object leaves an empty change set and
    // not the previous changes.
    changes.clear();
    if (!object.IsObject()) return;
    for (const auto& member : object.GetObject()) {
        std::string text;
        // Members that aren't strings are passed over, and their property stays out of the change
        // set.
        if (!readJsonString(member.value, text)) continue;
        if (jsonNameIs(member.name, "text")) {
            changes.setText(text);
        } else if (jsonNameIs(member.name, "fill")) {
            changes.setFillColor(Color(text));
        } else if (jsonNameIs(member.name, "stroke")) {
            changes.setStrokeColor(Color(text));
        } else if (jsonNameIs(member.name, "font_file")) {
            changes.setFont(text);
        }
    }
}

void TemplateReplacer::applyPowerTexts(const rapidjson::Value& entries) {
    const std::vector<AssetConfig*> assets = mRoot->config()->uiAssets();
    size_t index = 0;
    for (const rapidjson::Value& entry : entries.GetArray()) {
        // Entries and ui assets are paired by position: entry 2 belongs to ui asset 2. Skipped
        // entries count too, or the later ones would reach the wrong asset.
        const size_t entryIndex = index++;
        if (!entry.IsObject() || !entry.HasMember("power_text") || !entry["power_text"].IsObject()) continue;
        if (entryIndex >= assets.size() || assets[entryIndex]->mType != AssetConfig::kText) continue;
        AssetConfig* asset = assets[entryIndex];
        AVSource* source = mRoot->findSource(asset->mKey);
        asset->mReplaced = true;
        TextChangeSet* changes = source ? source->textData() : nullptr;
        if (changes) applyPowerTextMembers(entry["power_text"], *changes);
    }
}

void TemplateReplacer::applyReplaceables(const std::vector<ReplaceableData>& records) {
    for (const ReplaceableData& record : records) {
        // The media branch takes the first layer without asking, so records with no layers must
        // stop here.
        if (!record.mFound || record.mLayers.empty()) continue;
        rapidjson::Document entry;
        if (!parseJsonDocument(entry, record.mEntryJson) || !entry.IsObject()) continue;
        int32_t type = 0;
        if (entry.HasMember("type")) readJsonInt(entry["type"], type);
        if (type == kRecordMedia) {
            applyMediaRecord(record, entry);
        } else if (type == kRecordTextImage) {
            applyTextImageRecord(record, entry);
            // Each layer's source is looked up when this runs, so the text changes go to whatever
            // source the layer has after the image step.
            applyTextRecord(record, entry);
        } else if (type == kRecordText) {
            applyTextRecord(record, entry);
        }
    }
}

void TemplateReplacer::pointLayersAt(const ReplaceableData& record, const std::string& key) {
    // An empty key means that no source was made; the layers then keep what they show.
    if (key.empty()) return;
    for (RenderAVLayer* layer : record.mLayers) {
        if (layer) layer->setSourceKey(key, true);
    }
}

void TemplateReplacer::applyMediaRecord(const ReplaceableData& record, const rapidjson::Value& entry) {
    std::string file;
    if (!entry.HasMember("file") || !readJsonString(entry["file"], file)) return;
    // The first layer's current source speaks for the whole record: without it nothing is
    // replaced.
    AVSource* shown = record.mLayers.front() ? record.mLayers.front()->source() : nullptr;
    if (!shown) return;
    // One new source under a fresh key serves all layers of the record. It is given the frame rate
    // and asset JSON of the first layer's source, which are read before any layer is switched.
    pointLayersAt(record,
                  mRoot->addFileSource(file, generateUniqueId(), shown->frameRate(), shown->assetJson()));
}

void TemplateReplacer::applyTextRecord(const ReplaceableData& record, const rapidjson::Value& entry) {
    for (RenderAVLayer* layer : record.mLayers) {
        AVSource* source = layer ? layer->source() : nullptr;
        TextChangeSet* changes = source ? source->textData() : nullptr;
        // Layers that share a source write the same change set more than once; as it is cleared
        // and refilled from the same entry, the outcome is the same.
        if (changes) applyPowerTextMembers(entry, *changes);
    }
}

}  // namespace KYVideoEngine::Core
