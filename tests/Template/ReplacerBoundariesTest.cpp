// Where the template replacer must stop: a text image whose file name the
// template's composition name would lead out of the assets folder, and
// source configurations it cannot use, which it passes over without a word.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Render/Core/Color.h"
#include "Render/Graph/RenderAVLayer.h"
#include "Render/Graph/RenderComp.h"
#include "Render/Media/AVSource.h"
#include "Render/Template/Config.h"
#include "Render/Template/TemplateReplacer.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ReplaceTestTemplate.h"

using namespace KYVideoEngine::Core;
using kytest::fixtureFile;

namespace {

// The template brings one photo slot and no segments, so the tests add the compositions, layers
// and records they need themselves.
constexpr const char* kDynamicTemplate = R"({"version": "2.0.0", "type": 2, "fps": 25, "size": [500, 500],
    "assets": [{"key": "photo", "type": 1, "name": "template_square.png", "size": [500, 500], "ui": {},
                "ui_key": "slot_photo"}],
    "sources": [], "segments": []})";

// Counts regular files at every depth; folders add nothing, so a new empty folder would not change
// the result.
size_t filesIn(const std::filesystem::path& folder) {
    size_t files = 0;
    for (const auto& item : std::filesystem::recursive_directory_iterator(folder))
        files += item.is_regular_file();
    return files;
}

}  // namespace

// The image's file name is made from the composition name and the layer's uuid: "captions" and
// "good" give "captions_goodtemp.png". A composition name with path parts would therefore steer
// where the file goes, and such names must be refused before anything is written.
TEST(ReplacerTextImageName, TheCompositionNameMustNotLeaveTheAssetsFolder) {
    // One plain name, then three ways out: parent steps, an absolute path, which replaces the
    // folder when paths are joined, and a backslash, which is refused although it is no separator
    // on every platform.
    const struct {
        const char* compName;
        bool drawn;
    } cases[] = {{"captions", true}, {"../../up", false}, {"/tmp/abs", false}, {"a\\b", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.compName);
        // The log and the template are built anew for each case, so the counts below belong to one
        // name alone.
        kytest::LogCapture log;
        kytest::ReplaceTestTemplate tpl(kDynamicTemplate, {fixtureFile("template_square.png")});
        auto& root = tpl.root();
        // The JSON needs a text ui with an edit size, otherwise the drawing would fail for that
        // reason and the name would not be put to the test.
        AVSource* text = root.findSource(root.addSolidSource(
            Color(1, 1, 1, 1), 200, 50, "caption_source",
            R"({"key": "caption_source", "size": [200, 50], "ui": {"type": 2, "editSize": [200, 50]}})"));
        ASSERT_NE(text, nullptr);
        RenderComp* comp = tpl.loadComp(
            R"({"layers": [{"type": 1, "uuid": "good", "ui_key": "dcap1.1", "source": "caption_source"}]})",
            c.compName);
        ASSERT_NE(comp, nullptr);
        RenderAVLayer* group = tpl.addLayer(comp, text->key(), "dimg1");
        // The record ties the composition to its group layer. The template has no segments to
        // supply one, and the replacer works on what the records list.
        root.records().push_back({{}, {comp}, {group}});
        const std::filesystem::path folder = tpl.dir().path();
        // Taken after the template and its layers are set up, so that the difference is due to the
        // replacement alone.
        const size_t before = filesIn(folder);

        ASSERT_TRUE(tpl.config().readReplaceJson(
            R"([{"main_file": "m.mp4", "replaces": [{"type": 2, "text": "Hi", "d_key_prefix": "dcap"}]}])",
            false));
        // parseReplaceConfig() reads the text that readReplaceJson() stored, so the two calls
        // cannot change places.
        TemplateReplacer& replacer = *root.templateReplacer();
        replacer.applyReplaceables(replacer.parseReplaceConfig());

        auto* caption = dynamic_cast<RenderAVLayer*>(comp->findLayer("good"));
        ASSERT_NE(caption, nullptr);
        if (c.drawn) {
            ASSERT_NE(caption->source(), nullptr);
            EXPECT_EQ(caption->source()->filePath(), tpl.config().assetFilePath("captions_goodtemp.png"));
            EXPECT_EQ(filesIn(folder), before + 1);
        } else {
            EXPECT_EQ(log.count("leaves the assets folder"), 1u);
            EXPECT_EQ(caption->source(), text);
            EXPECT_EQ(filesIn(folder), before) << "nothing written in the template";
            // The count covers the template folder only, so the places the two outward names point
            // to are checked by path.
            EXPECT_FALSE(std::filesystem::exists(folder.parent_path() / "up_goodtemp.png"));
            EXPECT_FALSE(std::filesystem::exists("/tmp/abs_goodtemp.png"));
        }
    }
}

// The texts run from broken JSON and wrong element types to well-formed elements whose file does
// not exist. They all go to the same template, so a change made by any of them would still show in
// the layer's source at the end.
TEST(ReplacerSourceConfig, ElementsItCannotUsePassWithoutALogLine) {
    kytest::ReplaceTestTemplate tpl(kDynamicTemplate, {fixtureFile("template_square.png")});
    AVSource* photo = tpl.asset("photo");
    RenderAVLayer* layer = tpl.addLayer(&tpl.root(), photo->key(), "face");
    // Created after the template and the layer, so that lines logged while those were set up do
    // not count.
    kytest::LogCapture log;
    for (
        const char* json :
        {"", "[{", "{}", "3", R"([1, "x", null, {}, {"source_type": "1"}, {"source_type": 1.0}])",
         R"([{"source_type": 1, "main_file": "/no/such/file.png", "ui_key": "face"}])",
         R"([{"source_type": 0, "main_file": "/no/such/file.png", "ui_key": "slot_photo", "ui_key_mode": 1}])"}) {
        tpl.root().templateReplacer()->applySourceConfig(json);
    }
    EXPECT_EQ(log.count("[WARN"), 0u);
    EXPECT_EQ(log.count("[ERROR"), 0u);
    EXPECT_EQ(layer->source(), photo);
}
