/*
 * Puts a JSON array of replacements into a loaded template in the plain form, and holds the steps
 * both forms share. apply() chooses the form, then releases sources without users and refreshes
 * the decode queue. In the plain form an entry's position picks a slot of the configuration,
 * slotSource() turns that into a pooled source, and a new source is swapped in for it; elements
 * under "replaces" follow once the entries are done. A replacement inherits the asset JSON of the
 * source it displaces, because later lookups read it from the source itself.
 */
#include "Render/Template/ReplaceConfigApplier.h"

#include <rapidjson/document.h>
#include <rapidjson/pointer.h>

#include <algorithm>
#include <map>

#include "Render/Core/Identifiers.h"
#include "Render/Core/JsonReader.h"
#include "Render/Graph/RenderComp.h"
#include "Render/Graph/RenderManager.h"
#include "Render/Media/AVSource.h"
#include "Render/Media/SourceManager.h"
#include "Render/Template/AssetConfig.h"
#include "Render/Template/Config.h"
#include "Render/Template/MediaReplaceAttr.h"
#include "Render/Template/SlotMedia.h"
#include "Render/Template/SlotText.h"
#include "Render/Template/TextReplaceAttr.h"
#include "Render/log/corelog.h"

namespace KYVideoEngine::Core {

namespace {

constexpr int32_t kEntryMedia = 1;
constexpr int32_t kEntryTextImage = 2;
constexpr int32_t kEntryText = 3;

// The entry's own loop and volume: the starting values of its media record.
MediaReplaceAttr entryMediaRecord(const rapidjson::Value& entry) {
    MediaReplaceAttr record;
    if (const rapidjson::Value* loop = rapidjson::GetValueByPointer(entry, "/loop")) {
        readJsonInt(*loop, record.mAssetInfo.mLoop);
    }
    if (const rapidjson::Value* volume = rapidjson::GetValueByPointer(entry, "/volume")) {
        readJsonFloat(*volume, record.mAssetInfo.mVolume);
    }
    if (entry.HasMember("attr") && entry["attr"].IsObject()) record = MediaReplaceAttr(entry["attr"]);
    return record;
}

}  // namespace

// A null comp leaves the root null too, and apply() then does nothing. mRenderContext stays null,
// so this constructor leads to the plain form even with a dynamic configuration.
ReplaceConfigApplier::ReplaceConfigApplier(RenderComp* comp, std::vector<std::string> sourceKeys,
                                           Config* config, TextImageCallback callback)
    : mRoot(comp ? comp->rootManager() : nullptr),
      mComp(comp),
      mSourceKeys(std::move(sourceKeys)),
      mConfig(config),
      mCallback(std::move(callback)) {}

ReplaceConfigApplier::ReplaceConfigApplier(RenderComp* comp, std::vector<std::string> sourceKeys,
                                           TextImageCallback callback)
    : ReplaceConfigApplier(comp, std::move(sourceKeys), nullptr, std::move(callback)) {}

void ReplaceConfigApplier::apply(const std::string& json) {
    if (json.empty() || !mRoot) return;
    if (mRenderContext && mConfig && (mConfig->type() & Config::kTypeDynamic) != 0) {
        applyDynamicForm(json);
    } else {
        applyPlainForm(json);
    }
    // Runs even when the JSON could not be parsed. It has to follow the replacements, since only
    // then have displaced sources lost their users.
    releaseUnusedSources();
    if (SourceManager* cache = mRoot->sourceManager()) cache->refreshQueue();
}

void ReplaceConfigApplier::releaseUnusedSources() {
    // A copy of the map, so the walk is undisturbed whatever releaseSource() does to the root's
    // pool.
    const std::map<std::string, AVSource*> pool = mRoot->sources();
    for (const auto& entry : pool) {
        if (entry.second->hasNoUsers()) mRoot->releaseSource(entry.second);
    }
}

void ReplaceConfigApplier::applyPlainForm(const std::string& json) {
    rapidjson::Document document;
    if (!parseJsonDocument(document, json) || !document.IsArray()) {
        logError("replace json parse error!");
        return;
    }
    // Pointers into the document, which must live unmodified until the second loop is done. Keyed
    // elements wait for the entries so that they meet the sources the entries put in.
    std::vector<const rapidjson::Value*> replaces;
    size_t index = 0;
    for (const rapidjson::Value& entry : document.GetArray()) {
        // Counted before the type check, so an element that is no object still uses up its
        // position: in [null, {...}] the object has index 1 and meets the second "ui" asset.
        const size_t entryIndex = index++;
        if (!entry.IsObject()) continue;
        if (mConfig) applyEntry(entry, entryIndex);
        if (entry.HasMember("replaces") && entry["replaces"].IsArray())
            replaces.push_back(&entry["replaces"]);
    }
    for (const rapidjson::Value* elements : replaces) {
        for (const rapidjson::Value& element : elements->GetArray()) {
            if (element.IsObject()) applyKeyedElement(element);
        }
    }
}

void ReplaceConfigApplier::applyEntry(const rapidjson::Value& entry, size_t index) {
    int32_t type = kEntryMedia;
    if (entry.HasMember("type")) readJsonInt(entry["type"], type);
    const std::string mainFile = jsonStringMember(entry, "main_file");
    // The order of these two rules matters. An entry of type 2 with a main file becomes 1, media;
    // if it also has a "power_text" object it ends as 3, and the main file is not used.
    if (!mainFile.empty() && type == kEntryTextImage) type = kEntryMedia;
    if (entry.HasMember("power_text") && entry["power_text"].IsObject()) type = kEntryText;

    if (type == kEntryTextImage || type == kEntryText) {
        applyTextEntry(entry, type, index);
    } else if (type == kEntryMedia && !mainFile.empty()) {
        applyMediaEntry(entry, mainFile, index);
    }
}

AVSource* ReplaceConfigApplier::slotSource(size_t index, int32_t assetType) {
    size_t counted = 0;
    for (const AssetConfig* asset : mConfig->assets()) {
        // Assets without "ui" take no number: with A (no ui), B and C (both ui), index 1 skips A,
        // counts B as 0 and returns C's source.
        if (!asset->mHasUi) continue;
        if (counted++ != index) continue;
        // A mismatch ends the search; going on to the next asset would put the content into a slot
        // meant for another entry.
        if (assetType != 0 && asset->mType != assetType) return nullptr;
        return mRoot->findSource(asset->mKey);
    }
    return nullptr;
}

void ReplaceConfigApplier::applyTextEntry(const rapidjson::Value& entry, int32_t type, size_t index) {
    // Styled text demands a text asset at once; a text image accepts any asset here and is checked
    // against the "ui" type in the source's JSON below.
    AVSource* source = slotSource(index, type == kEntryText ? AssetConfig::kText : 0);
    if (!source) return;
    const char* recordName = type == kEntryText ? "power_text" : "attr";
    TextReplaceAttr record;
    if (entry.HasMember(recordName) && entry[recordName].IsObject())
        record = TextReplaceAttr(entry[recordName]);
    if (type == kEntryText) {
        applyTextStyle(source, record, nullptr);
        return;
    }
    rapidjson::Document assetJson;
    if (!parseJsonDocument(assetJson, source->assetJson()) || !assetJson.IsObject() ||
        !assetJson.HasMember("ui")) {
        return;
    }
    const rapidjson::Value& ui = assetJson["ui"];
    int32_t uiType = 0;
    if (!ui.IsObject() || !ui.HasMember("type") || !readJsonInt(ui["type"], uiType) || uiType != 2) {
        logError("asset type not match");
        return;
    }
    const std::string path = renderTextImage(assetJson, record, mCallback);
    if (path.empty()) {
        logError("draw text failed!");
        return;
    }
    std::string key;
    if (AVSource* image = addFileSource(path, source->assetJson(), key)) mRoot->replaceSource(source, image);
}

void ReplaceConfigApplier::applyMediaEntry(const rapidjson::Value& entry, const std::string& mainFile,
                                           size_t index) {
    AVSource* old = slotSource(index, AssetConfig::kMedia);
    if (!old) return;
    const MediaReplaceAttr record = entryMediaRecord(entry);
    std::string key;
    AVSource* media = addFileSource(mainFile, std::string(), key);
    AVSource* replacement = replaceSlotMedia(*this, media, old, record, nullptr);
    if (!replacement) return;
    // Comes before replaceSource(), after which old must not be touched. sourcesWithUiKey()
    // matches on this JSON, so without it keyed elements applied later would miss the slot.
    replacement->setAssetJson(old->assetJson());
    mRoot->replaceSource(old, replacement);
    // When another source went into the slot, the file source remains pooled under its own new
    // key, which the caller needs in order to take it over.
    if (replacement != media) mCreatedSourceKeys.push_back(key);
}

AVSource* ReplaceConfigApplier::addFileSource(const std::string& path, const std::string& assetJson,
                                              std::string& key) {
    key = mRoot->addFileSource(path, generateUniqueId(), 0.0, assetJson);
    return key.empty() ? nullptr : mRoot->findSource(key);
}

std::vector<AVSource*> ReplaceConfigApplier::sourcesWithUiKey(const std::string& uiKey, bool needUi) {
    std::vector<AVSource*> found;
    for (const std::string& key : mSourceKeys) {
        AVSource* source = mRoot->findSource(key);
        // A key listed twice names one source, which a replacement deletes.
        if (!source || std::find(found.begin(), found.end(), source) != found.end()) continue;
        rapidjson::Document document;
        if (!parseJsonDocument(document, source->assetJson()) || !document.IsObject()) continue;
        // Read from the source, not from the configuration, so it reflects replacements made
        // earlier in the same apply().
        const AssetConfig asset(document);
        if (asset.mUiKey == uiKey && (!needUi || asset.mHasUi)) found.push_back(source);
    }
    return found;
}

void applyDynamicReplaceConfig(RenderComp* comp, std::vector<std::string> keys, const std::string& json,
                               Config* config, TextImageCallback callback) {
    ReplaceConfigApplier applier(comp, std::move(keys), config, std::move(callback));
    applier.apply(json);
}

}  // namespace KYVideoEngine::Core
