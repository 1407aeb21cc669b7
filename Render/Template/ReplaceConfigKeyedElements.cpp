// The keyed elements of a plain replace configuration's "replaces" arrays:
// media, text drawn into an image and text properties, for the sources or
// the layers that carry a ui key.
#include <rapidjson/document.h>

#include <set>
#include <utility>

#include "Render/Core/FileUtils.h"
#include "Render/Core/JsonReader.h"
#include "Render/Graph/RenderAVLayer.h"
#include "Render/Graph/RenderComp.h"
#include "Render/Graph/RenderManager.h"
#include "Render/Media/AVSource.h"
#include "Render/Template/AssetConfig.h"
#include "Render/Template/LayerPlacement.h"
#include "Render/Template/MediaReplaceAttr.h"
#include "Render/Template/ReplaceConfigApplier.h"
#include "Render/Template/SlotMedia.h"
#include "Render/Template/SlotText.h"
#include "Render/Template/TextReplaceAttr.h"
#include "Render/log/corelog.h"

namespace KYVideoEngine::Core {

namespace {

constexpr int32_t kKeyBySource = 1;

std::vector<RenderLayer*> layersWithUiKey(RenderComp* comp, const std::string& uiKey) {
    std::vector<RenderLayer*> layers;
    if (comp) comp->findLayersByUiKey(uiKey, layers);
    if (layers.empty()) logWarn("Can't find replaceable layer with key '%s'!", uiKey.c_str());
    return layers;
}

// A drawn-text slot: the asset JSON carries the ui key, a "ui" object and
// there an integer "type" 2.
bool isTextImageSlot(rapidjson::Document& assetJson, const std::string& json, const std::string& uiKey) {
    if (!parseJsonDocument(assetJson, json) || !assetJson.IsObject()) return false;
    const AssetConfig asset(assetJson);
    if (asset.mUiKey != uiKey || !asset.mHasUi) return false;
    const rapidjson::Value& ui = assetJson["ui"];
    int32_t type = 0;
    return ui.IsObject() && ui.HasMember("type") && readJsonInt(ui["type"], type) && type == 2;
}

}  // namespace

void ReplaceConfigApplier::applyKeyedElement(const rapidjson::Value& element) {
    int32_t type = 0;
    if (!element.HasMember("type") || !readJsonInt(element["type"], type)) return;
    if (type < 1 || type > 3) return;
    const std::string key = jsonStringMember(element, "d_key");
    int32_t keyMode = kKeyBySource;
    if (element.HasMember("key_mode")) readJsonInt(element["key_mode"], keyMode);
    const rapidjson::Value* attr =
        element.HasMember("attr") && element["attr"].IsObject() ? &element["attr"] : nullptr;
    if (type == 1) {
        applyKeyedMedia(key, keyMode, jsonStringMember(element, "file"),
                        attr ? MediaReplaceAttr(*attr) : MediaReplaceAttr());
    } else if (type == 2) {
        applyKeyedTextImage(key, keyMode, attr ? TextReplaceAttr(*attr) : TextReplaceAttr());
    } else {
        applyKeyedText(key, keyMode, attr ? TextReplaceAttr(*attr) : TextReplaceAttr());
    }
}

void ReplaceConfigApplier::applyKeyedMedia(const std::string& key, int32_t keyMode, const std::string& file,
                                           MediaReplaceAttr record) {
    if (key.empty()) return;
    if (!isReadableFile(file.c_str())) {
        logWarn("file:%s is not exist!", file.c_str());
        return;
    }
    if (keyMode == kKeyBySource) {
        record.mHasPosition = false;
        const std::vector<AVSource*> targets = sourcesWithUiKey(key, false);
        if (targets.empty()) logWarn("Can't find source with key '%s'!", key.c_str());
        for (AVSource* old : targets) {
            std::string mediaKey;
            AVSource* media = addFileSource(file, std::string(), mediaKey);
            if (!media || !media->isValid()) {
                mRoot->removeSource(mediaKey, true);
                continue;
            }
            AVSource* replacement = replaceSlotMedia(*this, media, old, record, nullptr);
            replacement->setAssetJson(old->assetJson());
            mRoot->replaceSource(old, replacement);
            // The media itself now holds the old key; only media shown
            // through a fitting composition keeps its own.
            if (replacement != media) mCreatedSourceKeys.push_back(mediaKey);
        }
        return;
    }
    const std::vector<RenderLayer*> layers = layersWithUiKey(mRoot, key);
    if (layers.empty()) return;
    std::string mediaKey;
    AVSource* media = addFileSource(file, std::string(), mediaKey);
    for (RenderLayer* found : layers) {
        auto* layer = dynamic_cast<RenderAVLayer*>(found);
        if (!layer || !media || !media->isValid()) continue;
        AVSource* replacement = replaceSlotMedia(*this, media, layer->source(), record, layer);
        layer->setSourceKey(replacement->key(), true);
        if (replacement != media) mCreatedSourceKeys.push_back(replacement->key());
    }
    if (!mediaKey.empty()) mCreatedSourceKeys.push_back(mediaKey);
}

void ReplaceConfigApplier::applyKeyedTextImage(const std::string& key, int32_t keyMode,
                                               const TextReplaceAttr& record) {
    if (keyMode == kKeyBySource) {
        std::vector<std::pair<AVSource*, std::string>> drawn;
        for (AVSource* source : sourcesWithUiKey(key, true)) {
            rapidjson::Document assetJson;
            parseJsonDocument(assetJson, source->assetJson());
            drawn.emplace_back(source, renderTextImage(assetJson, record, mCallback));
        }
        if (drawn.empty()) logWarn("Can't find source with key '%s'!", key.c_str());
        for (const auto& [source, path] : drawn) {
            if (path.empty() || !isReadableFile(path.c_str())) {
                logError("draw text failed!");
                continue;
            }
            const std::set<RenderLayer*> users = source->users();
            std::string imageKey;
            AVSource* image = addFileSource(path, source->assetJson(), imageKey);
            if (!image || !image->isValid()) {
                mRoot->removeSource(imageKey, true);
                continue;
            }
            mRoot->replaceSource(source, image);
            if (record.mHasPosition) {
                for (RenderLayer* user : users) placeLayerAt(user, record.mPosition);
            }
        }
        return;
    }
    for (RenderLayer* found : layersWithUiKey(mRoot, key)) {
        auto* layer = dynamic_cast<RenderAVLayer*>(found);
        AVSource* source = layer ? layer->source() : nullptr;
        if (!source) continue;
        rapidjson::Document assetJson;
        std::string path;
        if (isTextImageSlot(assetJson, source->assetJson(), key))
            path = renderTextImage(assetJson, record, mCallback);
        if (path.empty()) {
            logError("draw text failed!");
            continue;
        }
        std::string imageKey;
        AVSource* image = addFileSource(path, source->assetJson(), imageKey);
        if (!image || !image->isValid()) {
            mRoot->removeSource(imageKey, true);
            continue;
        }
        mRoot->replaceSource(source, image);
        if (record.mHasPosition) placeLayerAt(layer, record.mPosition);
    }
}

void ReplaceConfigApplier::applyKeyedText(const std::string& key, int32_t keyMode, TextReplaceAttr record) {
    if (keyMode == kKeyBySource) {
        record.mHasPosition = false;
        bool found = false;
        for (AVSource* source : sourcesWithUiKey(key, false)) {
            if (source->sourceType() != AVSource::kTypeText) continue;
            found = true;
            applyTextStyle(source, record, nullptr);
        }
        if (!found) logWarn("Can't find source with key '%s'!", key.c_str());
        return;
    }
    for (RenderLayer* found : layersWithUiKey(mComp, key)) {
        auto* layer = dynamic_cast<RenderAVLayer*>(found);
        AVSource* source = layer ? layer->source() : nullptr;
        if (source && source->sourceType() == AVSource::kTypeText) applyTextStyle(source, record, layer);
    }
}

}  // namespace KYVideoEngine::Core
