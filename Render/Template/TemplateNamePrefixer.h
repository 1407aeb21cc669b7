#pragma once

#include <rapidjson/document.h>

#include <string>

namespace KYVideoEngine::Core {

// Rewrites the names of a template description so that its compositions and
// sources can share one render root with other templates: every composition
// name, asset key, composition-asset name, layer source and "offsets" entry
// gets the prefix; layers without a string "uuid" get a generated one
// ("layer_" and the next sequence number), and integer "parent" indices
// become the uuid of that layer ("" when out of range).
class TemplateNamePrefixer {
public:
    TemplateNamePrefixer(rapidjson::Document& document, std::string prefix);

    // dynamic selects where compositions sit: "sources", "others", "segments"
    // and the single "entrance", "exit", "foreground", "background" (with
    // "offsets"), or the "comps" of a plain template.
    void apply(bool dynamic);

private:
    void prefixString(rapidjson::Value& value);
    void renameComp(rapidjson::Value& comp);
    void renameLayer(rapidjson::Value& layer, bool& hasParent);
    void resolveParents(rapidjson::Value& layers);
    void renameOffsets(rapidjson::Value& offsets);
    void renameAsset(rapidjson::Value& asset);

    rapidjson::Document& mDocument;
    std::string mPrefix;
};

}  // namespace KYVideoEngine::Core
