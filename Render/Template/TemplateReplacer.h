#pragma once

#include <rapidjson/fwd.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Render/Template/ReplaceableData.h"

namespace KYVideoEngine::Core {

class AVSource;
class RenderComp;
class RenderLayer;
class RenderManager;
class TextChangeSet;
struct SourceMediaAttr;
struct SourceTextAttr;

// Puts a caller's content into the replaceable layers of the template that
// a render root plays: from the replace configuration of the root's Config
// (media files, text drawn into images, text properties) and from a source
// configuration (media and text by ui key). The root makes one with itself
// and deletes it with itself; it is used on the root's thread.
class TemplateReplacer {
public:
    explicit TemplateReplacer(RenderManager* root);
    ~TemplateReplacer();
    TemplateReplacer(const TemplateReplacer&) = delete;
    TemplateReplacer& operator=(const TemplateReplacer&) = delete;

    // A dynamic template's "replaces" elements with the layers they reach;
    // for other templates the entries' "power_text" objects are applied at
    // once and nothing is returned.
    std::vector<ReplaceableData> parseReplaceConfig();
    void applyReplaceables(const std::vector<ReplaceableData>& records);
    // A JSON array of media and text elements; anything else does nothing.
    void applySourceConfig(const std::string& json);

    RenderManager* root() const { return mRoot; }

private:
    // ---- replace configuration ----
    void parseDynamicReplaces(const rapidjson::Value& entries, std::vector<ReplaceableData>& out);
    void collectByKey(const rapidjson::Value& element, ReplaceableData& data);
    void collectByGroup(const rapidjson::Value& element, int64_t group, size_t elementIndex,
                        ReplaceableData& data);
    void applyPowerTexts(const rapidjson::Value& entries);
    void applyMediaRecord(const ReplaceableData& record, const rapidjson::Value& entry);
    void applyTextImageRecord(const ReplaceableData& record, const rapidjson::Value& entry);
    void applyTextRecord(const ReplaceableData& record, const rapidjson::Value& entry);
    // The image file of a text-image record: "<comp>_<uuid>temp.png" in the
    // template's assets folder; "" (with a log line) when the name, taken
    // from the template, would not be a plain file name there.
    std::string textImagePath(RenderLayer* layer) const;
    void pointLayersAt(const ReplaceableData& record, const std::string& key);

    // ---- source configuration ----
    void replaceMedia(const rapidjson::Value& element);
    void replaceMediaBySource(const std::string& path, const std::string& uiKey, int32_t adaptType);
    void replaceMediaByLayer(const std::string& path, const std::string& uiKey, const SourceMediaAttr& attr);
    void replaceText(const rapidjson::Value& element);
    void applySourceText(AVSource* source, const SourceTextAttr& attr);
    // A composition of w by h showing media fitted by the source
    // configuration's adapt type; null when it can't be made.
    RenderComp* createAdaptComp(int w, int h, AVSource* media, int32_t adaptType);
    // What stands in a box of w by h for media: the media itself when the
    // sizes agree, else a new composition source of an adapt composition
    // carrying assetJson; "" when none could be made.
    std::string boxedMediaKey(AVSource* media, int w, int h, int32_t adaptType, const std::string& assetJson);
    // Removes the source (and the composition it shows) from the pool.
    void removeReplacedSource(const std::string& key);

    RenderManager* mRoot;
};

// The "text", "fill", "stroke" and "font_file" strings of a "power_text"
// object or replace element into a change set cleared first.
void applyPowerTextMembers(const rapidjson::Value& object, TextChangeSet& changes);

}  // namespace KYVideoEngine::Core
