/*
 * Builds a small template graph and pushes replace configurations through three reading paths. The
 * constructor fills in the template text, then hangs layers on the root and on a segment and adds
 * two construct records by hand. Each run works on that same graph, so it starts from whatever
 * earlier runs left there. A separate helper turns placeholder words in a configuration into
 * fixture paths before the text is run.
 */
#include "tests/support/ReplaceFuzzGraph.h"

#include "Render/Core/Color.h"
#include "Render/Graph/RenderAVLayer.h"
#include "Render/Graph/RenderComp.h"
#include "Render/Media/AVSource.h"
#include "Render/Template/Config.h"
#include "Render/Template/ReplaceConfigApplier.h"
#include "Render/Template/TemplateReplacer.h"

namespace kytest {

using namespace KYVideoEngine::Core;

namespace {

// A template whose slots the replace readers can reach: ui assets, layers
// with ui keys in the root and in a segment, and construct records of two
// media groups.
constexpr const char* kFuzzTemplate = R"({"version": "2.1.0", "type": TYPE, "fps": 25, "main": "main",
    "size": [500, 500],
    "assets": [
        {"key": "photo", "type": 1, "name": "template_square.png", "size": [500, 500], "ui": {"type": 1},
         "ui_key": "slot_photo"},
        {"key": "title", "type": 6, "name": "title.json", "ui": {"type": 2}, "ui_key": "slot_title"},
        {"key": "second", "type": 1, "name": "template_square.png", "size": [500, 500], "ui": {"type": 1},
         "ui_key": "slot_second"}],
    "comps": [{"name": "main", "size": [500, 500], "duration": 50}], "sources": [], "segments": []})";

// The search is case-sensitive, so it passes over the lower-case "type" keys and hits the bare
// placeholder. The value goes in without quotes: "2" gives "type": 2, a JSON number.
std::string withType(const std::string& type) {
    std::string description = kFuzzTemplate;
    description.replace(description.find("TYPE"), 4, type);
    return description;
}

}  // namespace

ReplaceFuzzGraph::ReplaceFuzzGraph(bool dynamic)
    : mTemplate(withType(dynamic ? "2" : "1"), {fixtureFile("template_square.png")}) {
    auto& root = mTemplate.root();
    // Sources made from assets are pooled under the configuration's name prefix, so layers must
    // ask for the prefixed key; the bare "photo" is just the key in the description.
    const std::string photo = mTemplate.prefixed("photo");
    mTemplate.addLayer(&root, photo, "face");
    mTemplate.addLayer(&root, mTemplate.prefixed("second"), "face");
    mTemplate.addLayer(&root, mTemplate.prefixed("title"), "caption");
    // This source is added straight to the root rather than loaded from an asset, so the layers
    // below take its key from the source itself and not through prefixed().
    AVSource* text = root.findSource(root.addSolidSource(
        Color(1, 1, 1, 1), 200, 50, "caption_source",
        R"({"key": "caption_source", "size": [200, 50], "ui": {"type": 2, "editSize": [64, 16]}})"));
    RenderComp* segment = mTemplate.loadComp("{}", "segment");
    // The ui keys differ in form on purpose of coverage: with a number, with a number and a dotted
    // part, with neither, and with a dotted part alone. The layer kept as group1 has no ui key.
    RenderAVLayer* group0 = mTemplate.addLayer(segment, photo, "dimg1");
    mTemplate.addLayer(segment, photo, "dtext1.1");
    mTemplate.addLayer(segment, text->key(), "dtext1.2");
    RenderAVLayer* group1 = mTemplate.addLayer(segment, text->key());
    mTemplate.addLayer(segment, text->key(), "dimg");
    mTemplate.addLayer(segment, photo, "dimg.1");
    root.records().push_back({{}, {segment}, {group0}});
    // The second record pairs the segment and its layer with null entries, so a reader that walks
    // the records also meets nulls.
    root.records().push_back({{}, {segment, nullptr}, {group1, nullptr}});
}

void ReplaceFuzzGraph::run(const std::string& text) {
    auto& root = mTemplate.root();
    ReplaceConfigApplier applier(&root, mTemplate.assetKeys(), &mTemplate.config(), nullptr);
    applier.apply(text);
    // The replacer runs just for text that the configuration accepts. The applier before it and
    // the source configuration after it get the raw text either way.
    if (mTemplate.config().readReplaceJson(text, false)) {
        root.templateReplacer()->applyReplaceables(root.templateReplacer()->parseReplaceConfig());
    }
    root.templateReplacer()->applySourceConfig(text);
}

std::string withFixtureFiles(std::string text) {
    for (const char* name : {"WIDE", "SQUARE"}) {
        const std::string file =
            fixtureFile(std::string(name) == "WIDE" ? "template_wide.png" : "template_square.png");
        // Each search starts again from the front and ends when the word is gone; the lower-case
        // file names put in do not bring it back.
        for (size_t at = text.find(name); at != std::string::npos; at = text.find(name)) {
            text.replace(at, std::string(name).size(), file);
        }
    }
    return text;
}

}  // namespace kytest
