#pragma once

#include <rapidjson/fwd.h>

#include <functional>
#include <string>
#include <vector>

#include "Render/Template/TextImageTarget.h"

namespace KYVideoEngine::Core {

class AVSource;
class Config;
class RenderComp;
class RenderContext;
class RenderManager;
struct DynamicReplaceItem;
struct MediaReplaceAttr;
struct TextReplaceAttr;

// The host's text-image callback: given a text slot's asset JSON, where to
// find (or draw) its image.
using TextImageCallback = std::function<TextImageTarget(const rapidjson::Value& assetJson)>;

// Puts one replace configuration (a JSON array of entries) into a template
// that is loaded already: the user's media into its slots, replacement text
// into images and text sources. Lives for one apply(); afterwards the caller
// takes over what it created (the keys and names below), which belongs to
// the root's pools.
class ReplaceConfigApplier {
public:
    // Plain form: entries meet the configuration's "ui" assets by position
    // (none without a configuration), "replaces" holds keyed elements. The
    // root is comp's root; sourceKeys are the template's own sources.
    ReplaceConfigApplier(RenderComp* comp, std::vector<std::string> sourceKeys, Config* config,
                         TextImageCallback callback);
    ReplaceConfigApplier(RenderComp* comp, std::vector<std::string> sourceKeys, TextImageCallback callback);
    // Dynamic-template form: entries address the context's media groups.
    ReplaceConfigApplier(RenderContext* context, TextImageCallback callback);
    ReplaceConfigApplier(const ReplaceConfigApplier&) = delete;
    ReplaceConfigApplier& operator=(const ReplaceConfigApplier&) = delete;

    // Nothing for an empty text. Afterwards the decoded data of every pooled
    // source that no layer shows is released, and the decode queue of the
    // root's cache is refreshed.
    void apply(const std::string& json);

    RenderManager* root() const { return mRoot; }
    // Sources added under new keys, and fitting compositions made.
    std::vector<std::string>& createdSourceKeys() { return mCreatedSourceKeys; }
    std::vector<std::string>& createdCompNames() { return mCreatedCompNames; }

private:
    void applyPlainForm(const std::string& json);
    // With a render context of a dynamic template.
    void applyDynamicForm(const std::string& json);
    void releaseUnusedSources();

    // ---- plain entries ----
    void applyEntry(const rapidjson::Value& entry, size_t index);
    void applyTextEntry(const rapidjson::Value& entry, int32_t type, size_t index);
    void applyMediaEntry(const rapidjson::Value& entry, const std::string& mainFile, size_t index);
    // The source of the index-th "ui" asset when that asset is of the type
    // (0: any type); null otherwise.
    AVSource* slotSource(size_t index, int32_t assetType);

    // ---- dynamic-template form ----
    // Every replace element of the document with the layers it reaches;
    // nothing when the document or the template is not fit for it.
    std::vector<DynamicReplaceItem> collectDynamicItems(const std::string& json);
    // The item of element index of an entry: by "d_key" in the whole
    // context without a main file, else in media group group.
    DynamicReplaceItem collectDynamicItem(const rapidjson::Value& element, size_t index,
                                          const std::string& mainFile, int group);
    void findKeyedTargets(const rapidjson::Value& element, DynamicReplaceItem& item);
    void findGroupTargets(const rapidjson::Value& element, size_t index, int group, DynamicReplaceItem& item);
    void applyDynamicItem(const DynamicReplaceItem& item);
    void applyDynamicMedia(const DynamicReplaceItem& item);
    void applyDynamicTextImage(const DynamicReplaceItem& item);

    // ---- keyed elements of "replaces" ----
    void applyKeyedElement(const rapidjson::Value& element);
    void applyKeyedMedia(const std::string& key, int32_t keyMode, const std::string& file,
                         MediaReplaceAttr record);
    void applyKeyedTextImage(const std::string& key, int32_t keyMode, const TextReplaceAttr& record);
    void applyKeyedText(const std::string& key, int32_t keyMode, TextReplaceAttr record);
    // Sources of sourceKeys whose asset JSON has the ui key.
    std::vector<AVSource*> sourcesWithUiKey(const std::string& uiKey, bool needUi);
    // A new file source under a new unique key, pooled in the root.
    AVSource* addFileSource(const std::string& path, const std::string& assetJson, std::string& key);

    RenderContext* mRenderContext = nullptr;
    RenderManager* mRoot = nullptr;
    RenderComp* mComp = nullptr;
    std::vector<std::string> mSourceKeys;
    Config* mConfig = nullptr;
    TextImageCallback mCallback;
    std::vector<std::string> mCreatedSourceKeys;
    std::vector<std::string> mCreatedCompNames;
};

// Applies json in the plain form for comp's graph and discards the applier.
void applyDynamicReplaceConfig(RenderComp* comp, std::vector<std::string> keys, const std::string& json,
                               Config* config, TextImageCallback callback);
// The same for a dynamic template played by its render context.
void applyRenderContextReplaceConfig(RenderContext* context, const std::string& json,
                                     TextImageCallback callback);

}  // namespace KYVideoEngine::Core
