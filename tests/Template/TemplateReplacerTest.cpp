/*
 * Runs a TemplateReplacer against small JSON templates and checks what it leaves in the render
 * graph. Data goes in by two routes: a source configuration handed straight to applySourceConfig,
 * or a replace text that the template's Config reads, parseReplaceConfig turns into records and
 * applyReplaceables carries out. The later fixtures build on the first and add a dynamic template,
 * media groups and slots for drawn text. Group numbers are positions in the root's list of
 * construct records, so the order in which fixtures append to it matters.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Render/Core/Vec3.h"
#include "Render/Graph/RenderAVLayer.h"
#include "Render/Graph/RenderComp.h"
#include "Render/Media/AVSource.h"
#include "Render/Media/RenderSettings.h"
#include "Render/Template/AssetConfig.h"
#include "Render/Template/Config.h"
#include "Render/Template/TemplateReplacer.h"
#include "Render/text/TextChangeSet.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ReplaceTestTemplate.h"

using namespace KYVideoEngine::Core;
using kytest::fixtureFile;

namespace {

constexpr const char* kPlainTemplate = R"({"version": "2.1.0", "type": 1, "fps": 25, "main": "main",
    "assets": [{"key": "photo", "type": 1, "name": "template_square.png", "size": [500, 500],
                "ui": {"type": 1}, "ui_key": "slot_photo"}],
    "comps": [{"name": "main", "size": [500, 500], "duration": 50}]})";

constexpr const char* kDynamicTemplate = R"({"version": "2.0.0", "type": 2, "fps": 25, "size": [500, 500],
    "assets": [{"key": "photo", "type": 1, "name": "template_square.png", "size": [500, 500], "ui": {},
                "ui_key": "slot_photo"},
               {"key": "title", "type": 6, "name": "title.json", "ui_key": "slot_title"}],
    "sources": [], "segments": []})";

// Expects the layer to show an adapt composition, whose single inner layer carries the scale that
// fits the media into its box. A failed ASSERT returns from this helper only, and the calling test
// goes on with its next line.
void expectScale(RenderAVLayer* layer, float sx, float sy) {
    AVSource* shown = layer->source();
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(shown->sourceType(), AVSource::kTypeComp);
    ASSERT_EQ(shown->comp()->layers().size(), 1u);
    const Vec3 scale = shown->comp()->layers().front()->scaleAt(0);
    EXPECT_FLOAT_EQ(scale.x(), sx);
    EXPECT_FLOAT_EQ(scale.y(), sy);
}

// Builds one element of the source configuration; callers add the array brackets. The file and key
// are put between quotes unescaped, so they must hold no quote or backslash. The attr text is
// pasted as it stands and must be a complete JSON value such as {}.
std::string mediaElement(const std::string& file, const std::string& uiKey, int mode,
                         const std::string& attr) {
    return R"({"source_type": 1, "main_file": ")" + file + R"(", "ui_key": ")" + uiKey +
           R"(", "ui_key_mode": )" + std::to_string(mode) + R"(, "attr": )" + attr + "}";
}

class Replacer : public ::testing::Test {
protected:
    explicit Replacer(const char* description = kPlainTemplate)
        : mTemplate(description, {fixtureFile("template_square.png")}) {}

    kytest::ConstructRecordRoot& root() { return mTemplate.root(); }
    TemplateReplacer& replacer() { return *root().templateReplacer(); }

    // Declared before the template, so the capture already exists while the template is built and
    // is destroyed after it.
    kytest::LogCapture mLog;
    kytest::ReplaceTestTemplate mTemplate;
};

// The wide picture is 1000 x 500 and the box 500 x 500, so the width ratio is 500/1000 = 0.5 and
// the height ratio 500/500 = 1. Type 1 uses the smaller ratio for both axes, type 2 uses each
// ratio for its own axis, and types 0 and 5 come out at 1.0 here.
TEST_F(Replacer, SourceMediaFitsItsBoxByTheReplacersAdaptTypes) {
    const std::string wide = fixtureFile("template_wide.png");
    struct Case {
        int adapt;
        float sx, sy;
    } cases[] = {{0, 1.0f, 1.0f}, {1, 0.5f, 0.5f}, {2, 0.5f, 1.0f}, {5, 1.0f, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.adapt);
        // A new key for each case, because the layers of earlier cases stay in the root and a
        // shared key would match them as well.
        const std::string key = "face" + std::to_string(c.adapt);
        RenderAVLayer* layer = mTemplate.addLayer(&root(), mTemplate.prefixed("photo"), key);
        replacer().applySourceConfig(
            "[" + mediaElement(wide, key, 0, R"({"adapt_type": )" + std::to_string(c.adapt) + "}") + "]");
        expectScale(layer, c.sx, c.sy);
        // A still's adapt composition: one frame at a vanishing rate.
        EXPECT_EQ(layer->source()->comp()->frameCount(), 1);
        EXPECT_DOUBLE_EQ(layer->source()->comp()->frameRate(), 1e-10);
    }
}

// Both layers show one source under one key, so a single element has to move both. The old source
// may leave the root only after its last user has been switched, or the second layer would be left
// with a source that is gone.
TEST_F(Replacer, LayersSharingASourceAreAllSwitchedBeforeItGoes) {
    const std::string oldKey = mTemplate.prefixed("photo");
    RenderAVLayer* first = mTemplate.addLayer(&root(), oldKey, "face");
    RenderAVLayer* second = mTemplate.addLayer(&root(), oldKey, "face");
    replacer().applySourceConfig(
        "[" + mediaElement(fixtureFile("template_wide.mp4"), "face", 0, R"({"position_ali": [100, 50]})") +
        "]");
    for (RenderAVLayer* layer : {first, second}) {
        expectScale(layer, 1.0f, 1.0f);
        EXPECT_EQ(layer->source()->comp()->frameCount(), 1000000000);
        EXPECT_FLOAT_EQ(layer->positionAt(0).x(), 100.0f);
        EXPECT_FLOAT_EQ(layer->positionAt(0).y(), 50.0f);
    }
    EXPECT_EQ(root().findSource(oldKey), nullptr);
}

// The "size" attribute replaces the photo's 500 x 500 as the box. It equals the picture's own 1000
// x 500, so nothing has to be scaled and the layer shows the file source directly.
TEST_F(Replacer, ABoxOfTheMediasOwnSizeNeedsNoComposition) {
    RenderAVLayer* layer = mTemplate.addLayer(&root(), mTemplate.prefixed("photo"), "face");
    replacer().applySourceConfig(
        "[" + mediaElement(fixtureFile("template_wide.png"), "face", 0, R"({"size": [1000, 500]})") + "]");
    ASSERT_NE(layer->source(), nullptr);
    EXPECT_EQ(layer->source()->filePath(), fixtureFile("template_wide.png"));
}

// The layer has no key here; mode 1 finds it through the "ui_key" of the asset it shows. The given
// size of 1000 x 500 is not used: with it no composition would be needed, while the old source's
// 500 x 500 gives 500/1000 = 0.5.
TEST_F(Replacer, MatchingByAssetTakesTheOldSourcesSizeAsTheBox) {
    const std::string oldKey = mTemplate.prefixed("photo");
    RenderAVLayer* layer = mTemplate.addLayer(&root(), oldKey);
    replacer().applySourceConfig("[" +
                                 mediaElement(fixtureFile("template_wide.png"), "slot_photo", 1,
                                              R"({"size": [1000, 500], "adapt_type": 1})") +
                                 "]");
    expectScale(layer, 0.5f, 0.5f);
    // The new source takes over the old asset description, so "slot_photo" still identifies it
    // once the old source is gone.
    EXPECT_NE(layer->source()->assetJson().find("slot_photo"), std::string::npos);
    EXPECT_EQ(root().findSource(oldKey), nullptr);
}

TEST_F(Replacer, SourceElementsItCannotUseChangeNothing) {
    AVSource* photo = mTemplate.asset("photo");
    RenderAVLayer* layer = mTemplate.addLayer(&root(), photo->key(), "face");
    const size_t pooled = root().sources().size();
    // In turn: an object instead of an array, text that does not parse, elements of a wrong or
    // unknown type, a file that does not exist, an empty key, a key that no layer carries, and a
    // text element for a layer that shows a picture.
    for (const std::string& json :
         {std::string("{}"), std::string("[{"),
          std::string(R"([1, {"source_type": "1"}, {"source_type": 7}])"),
          "[" + mediaElement("/no/such/file.png", "face", 0, "{}") + "]",
          "[" + mediaElement(fixtureFile("template_wide.png"), "", 1, "{}") + "]",
          "[" + mediaElement(fixtureFile("template_wide.png"), "nobody", 0, "{}") + "]",
          std::string(R"([{"source_type": 2, "ui_key": "face", "power_text": {"text": "x"}}])")}) {
        replacer().applySourceConfig(json);
    }
    EXPECT_EQ(layer->source(), photo);
    // An equal count shows that no source was left in the pool for a file that found no layer.
    EXPECT_EQ(root().sources().size(), pooled);
}

TEST_F(Replacer, WithoutAReplaceTextThereIsNothingToParse) {
    EXPECT_TRUE(replacer().parseReplaceConfig().empty());
    EXPECT_TRUE(mLog.contains("Replace config is empty!"));
    // A plain template's power texts apply at once and make no records.
    ASSERT_TRUE(mTemplate.config().readReplaceJson(R"([{"power_text": {"text": "a"}}])", false));
    EXPECT_TRUE(replacer().parseReplaceConfig().empty());
}

// Positions count only the assets with a "ui" entry: "photo" is 0, "title" is 1 and "plain" is
// left out. Text "a" therefore meets the photo and is dropped, "b" reaches the title, and the
// third entry, a bare number, has no slot.
TEST(ReplacerPowerTexts, APowerTextReachesOnlyATextSlotOfItsPosition) {
    kytest::LogCapture log;
    kytest::ReplaceTestTemplate plain(
        R"({"version": "2.1.0", "type": 1, "fps": 25, "main": "main",
            "assets": [{"key": "photo", "type": 1, "name": "template_square.png", "size": [500, 500], "ui": {}},
                       {"key": "plain", "type": 4, "name": "#FFFFFFFF", "size": [4, 4]},
                       {"key": "title", "type": 6, "name": "title.json", "ui": {}}],
            "comps": [{"name": "main", "size": [500, 500], "duration": 50}]})",
        {fixtureFile("template_square.png")});
    ASSERT_TRUE(plain.config().readReplaceJson(
        R"([{"power_text": {"text": "a"}}, {"power_text": {"text": "b", "fill": "#FF0000"}}, {"power_text": 3}])",
        false));
    EXPECT_TRUE(plain.root().templateReplacer()->parseReplaceConfig().empty());
    const std::vector<AssetConfig*> assets = plain.config().uiAssets();
    ASSERT_EQ(assets.size(), 2u);
    EXPECT_FALSE(assets[0]->mReplaced);
    EXPECT_TRUE(assets[1]->mReplaced);
    TextChangeSet* changes = plain.asset("title")->textData();
    ASSERT_NE(changes, nullptr);
    EXPECT_EQ(changes->text(), "b");
    EXPECT_EQ(changes->fillColor(), Color(std::string("#FF0000")));
    EXPECT_FALSE(changes->hasStrokeColor());
}

// Adds two media groups to the dynamic template. The nth counted "main_file" belongs to the nth
// construct record, both from 0. A target's key is made from a prefix, the number in the group
// layer's key and the entry's position counted from 1, so "dimg2" leads to "dtext2.1" for the
// first entry.
class DynamicReplacer : public Replacer {
protected:
    DynamicReplacer() : Replacer(kDynamicTemplate) {
        // Media group 0: its layer "dimg2" in one segment, targets dtext2.n.
        mSegment = mTemplate.loadComp("{}", "segment0");
        mGroupLayer0 = mTemplate.addLayer(mSegment, photoKey(), "dimg2");
        mTarget0 = mTemplate.addLayer(mSegment, photoKey(), "dtext2.1");
        mTarget1 = mTemplate.addLayer(mSegment, photoKey(), "dword2.2");
        // Media group 1: a layer without a key stands for the user of its
        // source that has one ("dimg", used as it is).
        mSegment1 = mTemplate.loadComp("{}", "segment1");
        // A source of its own, so that its users are just the two layers added below. The photo is
        // already shown by layers with other keys.
        AVSource* other = root().findSource(
            root().addFileSource(fixtureFile("template_square.png"), "group1", 0.0, R"({"key": "group1"})"));
        mGroupLayer1 = mTemplate.addLayer(mSegment1, other->key());
        mTemplate.addLayer(mSegment1, other->key(), "dimg");
        mTarget2 = mTemplate.addLayer(mSegment1, photoKey(), "dimg.1");
        // The order of these two calls sets the group numbers, 0 and then 1; a derived fixture
        // appends after them.
        root().records().push_back({{}, {mSegment}, {mGroupLayer0}});
        root().records().push_back({{}, {mSegment1}, {mGroupLayer1}});
    }

    std::string photoKey() const { return mTemplate.prefixed("photo"); }
    std::vector<ReplaceableData> parse(const std::string& json) {
        // An EXPECT, because the ASSERT macros return without a value and cannot be used in a
        // function that has a result.
        EXPECT_TRUE(mTemplate.config().readReplaceJson(json, false));
        return replacer().parseReplaceConfig();
    }

    RenderComp* mSegment = nullptr;
    RenderComp* mSegment1 = nullptr;
    RenderAVLayer* mGroupLayer0 = nullptr;
    RenderAVLayer* mGroupLayer1 = nullptr;
    RenderAVLayer* mTarget0 = nullptr;
    RenderAVLayer* mTarget1 = nullptr;
    RenderAVLayer* mTarget2 = nullptr;
};

// Each entry of "replaces" gives one record, found or not: 3 from the first element, 2 from a.mp4,
// none from the empty list, 2 from b.mp4 and 1 from c.mp4 make 8.
TEST_F(DynamicReplacer, MainFileEntriesReachTheirMediaGroupsLayersByKey) {
    RenderAVLayer* caption = mTemplate.addLayer(&root(), photoKey(), "caption");
    const auto records = parse(R"([
        {"replaces": [{"d_key": "caption", "type": 3, "text": "t"}, {"d_key": "nobody"}, {"type": 1}]},
        {"main_file": "a.mp4", "replaces": [{"type": 1, "file": "f.png"}, {"d_key_prefix": "dword", "type": 3}]},
        {"main_file": "", "replaces": []},
        {"main_file": "b.mp4", "replaces": [{"type": 2, "text": "x"}, {"type": 2}]},
        {"main_file": "c.mp4", "replaces": [{"type": 1}]}])");
    ASSERT_EQ(records.size(), 8u);
    // By "d_key" in the whole root.
    EXPECT_TRUE(records[0].mFound);
    ASSERT_EQ(records[0].mLayers.size(), 1u);
    EXPECT_EQ(records[0].mLayers[0], caption);
    EXPECT_EQ(records[0].mComps[0], &root());
    EXPECT_EQ(records[0].mItem.mText, "t");
    EXPECT_TRUE(records[0].mMainFile.empty());
    // A "d_key" that matches no layer still leaves a record with its entry text. The next record
    // has neither "d_key" nor "main_file", and these two account for the two messages counted at
    // the end.
    EXPECT_FALSE(records[1].mFound);
    EXPECT_FALSE(records[1].mEntryJson.empty());
    EXPECT_FALSE(records[2].mFound);
    // Group 0: dimg2 becomes dtext2.1, then with its own prefix dword2.2.
    EXPECT_TRUE(records[3].mFound);
    ASSERT_EQ(records[3].mLayers.size(), 1u);
    EXPECT_EQ(records[3].mLayers[0], mTarget0);
    EXPECT_EQ(records[3].mComps[0], mSegment);
    EXPECT_EQ(records[3].mMainFile, "a.mp4");
    EXPECT_EQ(records[3].mEntryJson, R"({"type":1,"file":"f.png"})");
    EXPECT_EQ(records[3].mItem.mFile, "f.png");
    ASSERT_EQ(records[4].mLayers.size(), 1u);
    EXPECT_EQ(records[4].mLayers[0], mTarget1);
    EXPECT_EQ(records[4].mItem.mDKeyPrefix, "dword");
    // Group 1 (the empty "main_file" did not count): "dimg" stays as it is.
    ASSERT_EQ(records[5].mLayers.size(), 1u);
    EXPECT_EQ(records[5].mLayers[0], mTarget2);
    EXPECT_EQ(records[5].mComps[0], mSegment1);
    // The second entry of b.mp4 leads to "dimg.2", and no layer has that key.
    EXPECT_FALSE(records[6].mFound);
    // Group 2 has no construct record.
    EXPECT_FALSE(records[7].mFound);
    EXPECT_EQ(records[7].mMainFile, "c.mp4");
    EXPECT_TRUE(records[7].mEntryJson.empty());

    EXPECT_EQ(mLog.count("Can not find [d_key] or [d_key] is empty!"), 2u);
    EXPECT_EQ(mLog.count("Can not find replaceable layer on b.mp4!"), 1u);
    EXPECT_EQ(mLog.count("Can not find replaceable layer on c.mp4!"), 1u);
}

TEST_F(DynamicReplacer, MediaRecordsPointTheirLayersAtTheNewFile) {
    AVSource* photo = mTemplate.asset("photo");
    // This differs from the template's 25, so the equal value below shows that the rate is taken
    // over from the replaced source.
    photo->setFrameRate(12.0);
    const std::string wide = fixtureFile("template_wide.png");
    auto records = parse(R"([{"main_file": "a.mp4", "replaces": [{"type": 1, "file": ")" + wide + R"("}]}])");
    ASSERT_EQ(records.size(), 1u);
    replacer().applyReplaceables(records);
    AVSource* shown = mTarget0->source();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->filePath(), wide);
    EXPECT_DOUBLE_EQ(shown->frameRate(), 12.0);
    EXPECT_EQ(shown->assetJson(), photo->assetJson());
    // Records that were not found, and entries that do not parse, are skipped.
    records[0].mFound = false;
    // The copy keeps its layer and is marked as found, so the broken entry text is the reason it
    // is skipped.
    records.push_back(records[0]);
    records.back().mFound = true;
    records.back().mEntryJson = "[";
    replacer().applyReplaceables(records);
    EXPECT_EQ(mTarget0->source(), shown);
}

// Both entries address the same layer and are applied in order, so the later "t" replaces "old". A
// member that no entry gives stays unset, as the fill colour shows.
TEST_F(DynamicReplacer, TextRecordsGoToTheTextSourcesPendingChanges) {
    AVSource* title = mTemplate.asset("title");
    ASSERT_EQ(title->sourceType(), AVSource::kTypeText);
    mTemplate.addLayer(&root(), title->key(), "caption");
    // Type 2 without a drawn-text slot leaves the text source in place,
    // which then takes the text changes.
    replacer().applyReplaceables(parse(R"([{"replaces": [
        {"d_key": "caption", "type": 2, "text": "old"},
        {"d_key": "caption", "type": 3, "text": "t", "stroke": "#00FF00", "font_file": "/f.ttf"}]}])"));
    TextChangeSet* changes = title->textData();
    EXPECT_EQ(changes->text(), "t");
    EXPECT_EQ(changes->strokeColor(), Color(std::string("#00FF00")));
    EXPECT_EQ(changes->font(), "/f.ttf");
    EXPECT_FALSE(changes->hasFillColor());
}

// The text source can be reached in two ways: through a layer keyed "caption", or through
// "slot_text" in its asset description. The title file does not exist, which does not keep the
// source from being added or from collecting changes.
TEST_F(Replacer, SourceTextElementsStyleTextSourcesByLayerOrByAsset) {
    AVSource* text = root().findSource(
        root().addTextSource("/no/such/title.json", false, "text", R"({"ui_key": "slot_text"})"));
    ASSERT_NE(text, nullptr);
    RenderAVLayer* layer = mTemplate.addLayer(&root(), text->key(), "caption");
    RenderAVLayer* photoLayer = mTemplate.addLayer(&root(), mTemplate.prefixed("photo"), "caption");
    replacer().applySourceConfig(R"([{"source_type": 2, "ui_key": "caption", "power_text": {"text": "a",
        "adapt": true, "fill": "#FFFFFF", "size": 0, "font_family": "No Such Family", "position_ali": [10, 20]}}])");
    TextChangeSet* changes = text->textData();
    EXPECT_EQ(changes->text(), "a");
    EXPECT_EQ(changes->adapt(), 1);
    EXPECT_TRUE(changes->hasFillColor());
    // A size of 0 is applied; an unknown family gives the default font.
    EXPECT_TRUE(changes->hasFontSize());
    EXPECT_EQ(changes->fontSize(), 0);
    EXPECT_TRUE(changes->hasFont());
    EXPECT_EQ(changes->font(), RenderSettings::defaultFont());
    EXPECT_FLOAT_EQ(layer->positionAt(0).x(), 10.0f);
    EXPECT_FLOAT_EQ(layer->positionAt(0).y(), 20.0f);
    // The photo layer carries the key but shows no text.
    EXPECT_FLOAT_EQ(photoLayer->positionAt(0).x(), 0.0f);

    // Emptied first, so that the values read below come from the second configuration alone. Its
    // size of -1 leaves the font size unset, whereas the 0 above was stored.
    changes->clear();
    replacer().applySourceConfig(R"([{"source_type": 2, "ui_key": "slot_text", "ui_key_mode": 1,
        "power_text": {"text": "b", "size": -1}}])");
    EXPECT_EQ(changes->text(), "b");
    EXPECT_FALSE(changes->hasFontSize());
}

// A text slot drawn into "<comp>_<uuid>temp.png" of the assets folder.
class TextImageReplacer : public DynamicReplacer {
protected:
    // The base constructor has already appended records 0 and 1, so the layers added here become
    // groups 2 to 4. With the prefix "dcap", the key "dimg3" leads to "dcap3.1", the layer whose
    // uuid is "good".
    TextImageReplacer() {
        // The "ui" of type 2 makes this a drawn-text slot, so a type 2 entry is rendered to a
        // picture instead of being kept as a pending text change.
        AVSource* text = root().findSource(root().addSolidSource(
            Color(1, 1, 1, 1), 200, 50, "caption_source",
            R"({"key": "caption_source", "size": [200, 50], "ui": {"type": 2, "editSize": [200, 50]}})"));
        mCaptions = mTemplate.loadComp(
            R"({"layers": [{"type": 1, "uuid": "good", "ui_key": "dcap3.1", "source": "caption_source"},
                           {"type": 1, "uuid": "../../evil", "ui_key": "dcap4.1", "source": "caption_source"},
                           {"type": 1, "uuid": "sub/dir", "ui_key": "dcap5.1", "source": "caption_source"}]})",
            "captions");
        // Media groups 2, 3 and 4.
        for (const char* key : {"dimg3", "dimg4", "dimg5"}) {
            RenderAVLayer* group = mTemplate.addLayer(mCaptions, text->key(), key);
            root().records().push_back({{}, {mCaptions}, {group}});
        }
    }
    RenderAVLayer* captionLayer(const std::string& uuid) {
        return dynamic_cast<RenderAVLayer*>(mCaptions->findLayer(uuid));
    }
    // Puts the real entry behind enough filler elements to give it the wanted group number:
    // entry(2) holds two "skip.mp4" elements and then "m.mp4" as group 2.
    std::string entry(int group) {
        std::string json = "[";
        for (int i = 0; i < group; ++i) json += R"({"main_file": "skip.mp4"},)";
        return json +
               R"({"main_file": "m.mp4", "replaces": [{"type": 2, "text": "Hi", "d_key_prefix": "dcap"}]}])";
    }

    RenderComp* mCaptions = nullptr;
};

TEST_F(TextImageReplacer, TheTextImageLandsInTheAssetsFolder) {
    replacer().applyReplaceables(parse(entry(2)));
    const std::string path = mTemplate.config().assetFilePath("captions_goodtemp.png");
    EXPECT_TRUE(std::filesystem::is_regular_file(path));
    ASSERT_NE(captionLayer("good")->source(), nullptr);
    EXPECT_EQ(captionLayer("good")->source()->filePath(), path);
}

// The uuid becomes part of the file name, so "sub/dir" would give "captions_sub/dirtemp.png", a
// path into a subfolder. Such a name is refused before any folder is created for it, and the layer
// keeps its source.
TEST_F(TextImageReplacer, ATemplateNameThatLeavesTheAssetsFolderIsRefused) {
    AVSource* text = root().findSource("caption_source");
    for (int group : {3, 4}) {
        replacer().applyReplaceables(parse(entry(group)));
    }
    EXPECT_EQ(mLog.count("leaves the assets folder"), 2u);
    EXPECT_EQ(captionLayer("../../evil")->source(), text);
    EXPECT_EQ(captionLayer("sub/dir")->source(), text);
    const std::filesystem::path folder = mTemplate.dir().path();
    EXPECT_FALSE(std::filesystem::exists(folder.parent_path() / "evil"));
    EXPECT_FALSE(std::filesystem::exists(folder / "assets" / "captions_sub"));
    // Counts the regular files directly in the folder; the template was set up with one picture,
    // and no text image may have joined it.
    size_t files = 0;
    for (const auto& item : std::filesystem::directory_iterator(folder / "assets"))
        files += item.is_regular_file();
    EXPECT_EQ(files, 1u);
}

}  // namespace
