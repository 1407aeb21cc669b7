// The dynamic-template form of the replace-configuration applier: entries
// with a main file address the media groups the template player laid out,
// and their elements reach the group's text and media layers by key; the
// elements of other entries reach layers of the whole player by key.
#include <rapidjson/document.h>
#include <rapidjson/pointer.h>

#include "Render/Core/FileUtils.h"
#include "Render/Core/Identifiers.h"
#include "Render/Core/JsonReader.h"
#include "Render/Graph/RenderAVLayer.h"
#include "Render/Graph/RenderComp.h"
#include "Render/Media/AVSource.h"
#include "Render/Template/Config.h"
#include "Render/Template/DynamicConstructResult.h"
#include "Render/Template/DynamicReplaceItem.h"
#include "Render/Template/RenderContext.h"
#include "Render/Template/ReplaceConfigApplier.h"
#include "Render/Template/SlotMedia.h"
#include "Render/Template/SlotText.h"
#include "Render/log/corelog.h"

namespace KYVideoEngine::Core {
namespace {

// The numbers expected under an element's "type"; they match the entry types of the plain form.
constexpr int32_t kItemMedia = 1;
constexpr int32_t kItemTextImage = 2;
constexpr int32_t kItemText = 3;
// Group layer keys beginning with this take the element's key prefix instead.
constexpr const char* kGroupKeyHead = "dimg";
// Must stay the length of kGroupKeyHead: groupKey() compares and cuts off this many characters.
constexpr size_t kGroupKeyHeadLength = 4;

RenderAVLayer* asAVLayer(RenderLayer* layer) {
    // Callers drop a null result, so a key that lands on another kind of layer simply adds no
    // target.
    if (!layer || !(layer->flags() & RenderLayer::kFlagAudioVideo)) return nullptr;
    return dynamic_cast<RenderAVLayer*>(layer);
}

const rapidjson::Value* pointer(const rapidjson::Value& element, const char* path) {
    return rapidjson::Pointer(path).Get(element);
}

// The element's file, type and records as the dynamic dialect reads them.
void readElement(const rapidjson::Value& element, DynamicReplaceItem& item) {
    if (const rapidjson::Value* file = pointer(element, "/file")) readJsonString(*file, item.mFile);
    if (const rapidjson::Value* type = pointer(element, "/type")) readJsonInt(*type, item.mType);
    // A file outweighs the request to draw text: type 2 with a file is handled as 1. This has to
    // precede the branches below, because the type decides whether "attr" fills the media or the
    // text record.
    if (!item.mFile.empty() && item.mType == kItemTextImage) item.mType = kItemMedia;
    const rapidjson::Value* attr = pointer(element, "/attr");
    if (item.mType == kItemMedia) {
        if (attr) item.mMedia = MediaReplaceAttr(*attr);
    } else if (item.mType == kItemTextImage || item.mType == kItemText) {
        if (attr) item.mText = TextReplaceAttr(*attr);
        const rapidjson::Value* text = pointer(element, "/text");
        // "text" beside "attr" is a fallback, read only when "attr" brought no text. The flag is
        // set by hand because the record was not built from this member.
        if (!item.mText.mHasText && text && readJsonString(*text, item.mText.mText))
            item.mText.mHasText = true;
    }
}

// The layer that stands for a group layer: a layer with a key of its own
// stands for the first layer showing the same source that has a key.
RenderLayer* keyedGroupLayer(RenderAVLayer* layer) {
    if (layer->uiKey().empty()) return layer;
    AVSource* source = layer->source();
    if (!source) return layer;
    for (RenderLayer* user : source->users()) {
        if (!user->uiKey().empty()) return user;
    }
    return layer;
}

// "dimg" and a suffix become the prefix and the suffix; "dimg" alone stays.
std::string groupKey(const std::string& key, const std::string& prefix) {
    // With the prefix "dtext", "dimg2" gives "dtext2", while "photo" comes back unchanged.
    if (key.size() <= kGroupKeyHeadLength || key.compare(0, kGroupKeyHeadLength, kGroupKeyHead) != 0)
        return key;
    return prefix + key.substr(kGroupKeyHeadLength);
}

}  // namespace

// The context serves as its own root and composition. mSourceKeys stays empty, so if a
// configuration without the dynamic flag sends apply() to the plain form, sourcesWithUiKey() finds
// nothing. A null context gives a null root, and apply() returns at once.
ReplaceConfigApplier::ReplaceConfigApplier(RenderContext* context, TextImageCallback callback)
    : mRenderContext(context),
      mRoot(context),
      mComp(context),
      mConfig(context ? context->config() : nullptr),
      mCallback(std::move(callback)) {}

void ReplaceConfigApplier::applyDynamicForm(const std::string& json) {
    // All targets are looked up before the first item is applied. Applying gives layers other
    // sources, and keyedGroupLayer() goes by the users of a source, so mixing the two steps could
    // let one item change what a later one finds. The items hold plain layer pointers, which must
    // stay valid until the loop ends.
    for (const DynamicReplaceItem& item : collectDynamicItems(json)) applyDynamicItem(item);
}

// ---- collecting ----

std::vector<DynamicReplaceItem> ReplaceConfigApplier::collectDynamicItems(const std::string& json) {
    std::vector<DynamicReplaceItem> items;
    if (!mConfig || mConfig->replaceJson().empty()) return items;
    rapidjson::Document document;
    if (!parseJsonDocument(document, json) || !document.IsArray()) {
        logWarn("Replace config parse error!");
        return items;
    }
    if ((mConfig->type() & Config::kTypeDynamic) == 0) {
        logWarn("Support dynamic template only");
        return items;
    }
    int group = -1;
    for (const rapidjson::Value& entry : document.GetArray()) {
        if (!entry.IsObject()) continue;
        const std::string mainFile = jsonStringMember(entry, "main_file");
        // The group number counts entries with a main file, not all entries: for main files "a",
        // none, "b" it is 0, 0, 1. It advances before "replaces" is checked, so an entry without
        // elements still takes up its group.
        if (!mainFile.empty()) ++group;
        const auto replaces = entry.FindMember("replaces");
        if (replaces == entry.MemberEnd() || !replaces->value.IsArray()) continue;
        size_t index = 0;
        for (const rapidjson::Value& element : replaces->value.GetArray()) {
            // Elements that are no objects count as well. The index becomes part of the key
            // findGroupTargets() searches for, so skipping them would shift the keys of those that
            // follow.
            const size_t elementIndex = index++;
            if (element.IsObject())
                items.push_back(collectDynamicItem(element, elementIndex, mainFile, group));
        }
    }
    return items;
}

DynamicReplaceItem ReplaceConfigApplier::collectDynamicItem(const rapidjson::Value& element, size_t index,
                                                            const std::string& mainFile, int group) {
    DynamicReplaceItem item;
    readElement(element, item);
    item.mMainFile = mainFile;
    if (mainFile.empty()) {
        findKeyedTargets(element, item);
    } else {
        findGroupTargets(element, index, group, item);
    }
    // An element that reaches no layer yields a blank item, which stays in the list and is passed
    // over by applyDynamicItem().
    if (item.mLayers.empty()) return DynamicReplaceItem();
    item.mValid = true;
    return item;
}

void ReplaceConfigApplier::findKeyedTargets(const rapidjson::Value& element, DynamicReplaceItem& item) {
    const std::string key = jsonStringMember(element, "d_key");
    if (!key.empty()) {
        std::vector<RenderLayer*> found;
        // One key may reach several layers; each audio-video layer among them becomes a target.
        // mLayers and mComps grow in pairs, so equal positions belong together.
        mRenderContext->findLayersByUiKey(key, found);
        for (RenderLayer* layer : found) {
            if (RenderAVLayer* target = asAVLayer(layer)) {
                item.mLayers.push_back(target);
                item.mComps.push_back(mRenderContext);
            }
        }
    }
    if (item.mLayers.empty()) logWarn("Can't find d_key:%s", key.c_str());
}

void ReplaceConfigApplier::findGroupTargets(const rapidjson::Value& element, size_t index, int group,
                                            DynamicReplaceItem& item) {
    std::string prefix = "dtext";
    if (const auto member = element.FindMember("d_key_prefix"); member != element.MemberEnd())
        readJsonString(member->value, prefix);
    const DynamicConstructResult* result =
        group >= 0 ? mRenderContext->replaceableAsset(static_cast<size_t>(group)) : nullptr;
    // The position, counted from 1, ends the key. For the first element, a group layer keyed
    // "dimg2" and the default prefix, the search is for "dtext2.1".
    const std::string suffix = "." + std::to_string(index + 1);
    // A result can hold several layers, as for a video spread over several segment copies. Each is
    // searched in the composition at the same position, so each copy can add a target of its own;
    // a gap in either list is skipped.
    for (size_t k = 0; result && k < result->mLayers.size(); ++k) {
        RenderAVLayer* layer = result->mLayers[k];
        if (!layer) continue;
        const std::string key = groupKey(keyedGroupLayer(layer)->uiKey(), prefix);
        RenderComp* comp = k < result->mComps.size() ? result->mComps[k] : nullptr;
        if (!comp) continue;
        std::vector<RenderLayer*> found;
        comp->findLayersByUiKey(key + suffix, found);
        if (found.empty()) continue;
        // Just the first match counts. If it is not an audio-video layer, this group layer adds no
        // target, whatever other matches there are.
        if (RenderAVLayer* target = asAVLayer(found.front())) {
            item.mLayers.push_back(target);
            item.mComps.push_back(comp);
        }
    }
    if (item.mLayers.empty()) logWarn("Can't find replaceable layer on %s!", item.mMainFile.c_str());
}

// ---- applying ----

void ReplaceConfigApplier::applyDynamicItem(const DynamicReplaceItem& item) {
    if (!item.mValid || item.mLayers.empty()) return;
    switch (item.mType) {
        case kItemMedia:
            applyDynamicMedia(item);
            break;
        case kItemTextImage:
            applyDynamicTextImage(item);
            break;
        case kItemText:
            for (RenderAVLayer* layer : item.mLayers) {
                // Here the layer is passed along with its source; the plain form knows only the
                // source and passes null.
                if (AVSource* source = layer->source()) applyTextStyle(source, item.mText, layer);
            }
            break;
        default:
            break;
    }
}

void ReplaceConfigApplier::applyDynamicMedia(const DynamicReplaceItem& item) {
    std::string key;
    AVSource* media = addFileSource(item.mFile, std::string(), key);
    // The file source is pooled before its validity is known, so a failure has to take it out
    // again.
    if (!media || !media->isValid()) {
        // A file that can't be shown leaves the layers as they were.
        mRoot->removeSource(key, true);
        return;
    }
    for (RenderAVLayer* layer : item.mLayers) {
        if (!media->isValid()) break;
        AVSource* replacement = replaceSlotMedia(*this, media, layer->source(), item.mMedia, layer);
        // The layer is pointed at another key while its former source stays pooled;
        // releaseUnusedSources() sees to that one after all items, if nothing uses it any more.
        // The replacement may differ from the shared file source, and then its key is recorded in
        // addition.
        layer->setSourceKey(replacement->key(), true);
        if (replacement != media) mCreatedSourceKeys.push_back(replacement->key());
    }
    mCreatedSourceKeys.push_back(key);
}

void ReplaceConfigApplier::applyDynamicTextImage(const DynamicReplaceItem& item) {
    // The first layer speaks for all: its source's asset JSON describes the text, and the one
    // image drawn from it is shown by each target layer.
    AVSource* source = item.mLayers.front()->source();
    if (!source) return;
    rapidjson::Document assetJson;
    if (!parseJsonDocument(assetJson, source->assetJson()) || !assetJson.IsObject()) return;
    const auto ui = assetJson.FindMember("ui");
    if (ui == assetJson.MemberEnd() || !ui->value.IsObject()) return;
    const std::string path = renderTextImage(assetJson, item.mText, mCallback);
    if (path.empty() || !isReadableFile(path.c_str())) {
        logError("draw text failed!");
        return;
    }
    std::string key;
    // The asset JSON goes along to the image, since a later text replacement on these layers reads
    // the slot's description from their current source.
    if (!addFileSource(path, source->assetJson(), key)) return;
    for (RenderAVLayer* layer : item.mLayers) layer->setSourceKey(key, true);
    mCreatedSourceKeys.push_back(key);
}

void applyRenderContextReplaceConfig(RenderContext* context, const std::string& json,
                                     TextImageCallback callback) {
    // The lists of created keys and names end with this local applier, while the sources it added
    // stay in the root's pool.
    ReplaceConfigApplier applier(context, std::move(callback));
    applier.apply(json);
}

}  // namespace KYVideoEngine::Core
