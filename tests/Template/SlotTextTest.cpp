// The text half of slot replacement: text sources restyled through their
// pending changes and placed less their box origin, and replacement text
// drawn into image files.
#include <FreeImage.h>
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <rapidjson/pointer.h>

#include <filesystem>
#include <string>

#include "Render/Core/JsonReader.h"
#include "Render/Graph/RenderAVLayer.h"
#include "Render/Graph/RenderComp.h"
#include "Render/Media/AVSource.h"
#include "Render/Media/RenderSettings.h"
#include "Render/Template/Config.h"
#include "Render/Template/ReplaceConfigApplier.h"
#include "Render/Template/SlotText.h"
#include "Render/Template/TemplateReplacer.h"
#include "Render/Template/TextReplaceAttr.h"
#include "Render/text/TextChangeSet.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ReplaceTestTemplate.h"
#include "tests/support/TempDir.h"

using namespace KYVideoEngine::Core;
using kytest::fixtureFile;

namespace {

// The tests need the DejaVu fonts installed in this folder. The slash at the end matters, as file
// names are appended directly.
const std::string kFonts = "/usr/share/fonts/truetype/dejavu/";

// Ui asset 0 is a live text, 1 a photo.
constexpr const char* kTextTemplate = R"({"version": "2.1.0", "type": 1, "fps": 25, "main": "main",
    "assets": [
        {"key": "title", "type": 6, "name": "title", "text_anim": "title.json", "ui": {"type": 2},
         "ui_key": "slot_title"},
        {"key": "photo", "type": 1, "name": "template_square.png", "size": [500, 500], "ui": {"type": 1},
         "ui_key": "slot_photo"}],
    "comps": [{"name": "main", "size": [500, 500], "duration": 50}]})";

// A box text whose box starts at (40, 30).
constexpr const char* kTitleText =
    R"({"text_property": {"type": 3, "default": "Old", "size": 30, "bound": [40, 30, 300, 80], "box_text": 1}})";

// The document is gone when the function returns, so the record has to hold its values itself. A
// parse error is reported with EXPECT, since ASSERT is not allowed in a function that returns a
// value.
TextReplaceAttr record(const std::string& json) {
    rapidjson::Document document;
    EXPECT_TRUE(parseJsonDocument(document, json)) << json;
    return TextReplaceAttr(document);
}

void expectAt(RenderLayer* layer, float x, float y) {
    EXPECT_FLOAT_EQ(layer->positionAt(0).x(), x);
    EXPECT_FLOAT_EQ(layer->positionAt(0).y(), y);
}

// Two layers show the same text source, which tells a change to the source from a move of one
// layer. The photo layer shares the key "caption" on purpose: a text element that names its layer
// by key meets a layer that is no text.
class SlotText : public ::testing::Test {
protected:
    SlotText() {
        // The provider reads its file when it is first asked for.
        mTemplate.dir().write("datas/title.json", kTitleText);
        mCaption = mTemplate.addLayer(&root(), mTemplate.prefixed("title"), "caption");
        mOther = mTemplate.addLayer(&root(), mTemplate.prefixed("title"), "other");
        mPhoto = mTemplate.addLayer(&root(), mTemplate.prefixed("photo"), "caption");
    }
    // The registered fonts are static state of RenderSettings, so a font added by one test would
    // otherwise be there for the tests that run after it.
    ~SlotText() override { RenderSettings::clearFonts(); }

    RenderManager& root() { return mTemplate.root(); }
    AVSource* title() { return mTemplate.asset("title"); }
    // Each call works with an applier of its own that ends with the call; the sources and layers
    // it changed stay in the template. Without a configuration only keyed elements take effect.
    void apply(const std::string& json, bool withConfig = true) {
        ReplaceConfigApplier applier(&root(), mTemplate.assetKeys(),
                                     withConfig ? &mTemplate.config() : nullptr, nullptr);
        applier.apply(json);
    }

    kytest::LogCapture mLog;
    kytest::ReplaceTestTemplate mTemplate{kTextTemplate, {fixtureFile("template_square.png")}};
    RenderAVLayer* mCaption = nullptr;
    RenderAVLayer* mOther = nullptr;
    RenderAVLayer* mPhoto = nullptr;
};

// The plain entry at index 0 meets the text asset. Its position (100, 60) less the box origin (40,
// 30) gives (60, 30) for the layers.
TEST_F(SlotText, ATextSlotTakesTheReplacedTextAndStyleAndItsUsersMoveLessTheBoxOrigin) {
    const std::string bold = kFonts + "DejaVuSans-Bold.ttf";
    apply(R"([{"power_text": {"text": "New", "fill": "#FF0000", "stroke": "#00FF00", "stroke_width": 3,
        "stroke_over_fill": true, "size": 44, "adapt": true, "font_file": ")" +
          bold + R"(", "font_family": "Ignored", "position": [100, 60]}}])");
    TextChangeSet* changes = title()->textData();
    ASSERT_NE(changes, nullptr);
    // Eight properties are given, and each sets its own bit: text, font, fill, stroke colour,
    // stroke width, stroke over fill, size and adapt.
    EXPECT_EQ(changes->changeBits(), 0xFFu);
    EXPECT_EQ(changes->text(), "New");
    // The font file wins over the family name when both are given.
    EXPECT_EQ(changes->font(), bold);
    EXPECT_EQ(changes->fillColor(), Color(std::string("#FF0000")));
    EXPECT_EQ(changes->strokeColor(), Color(std::string("#00FF00")));
    EXPECT_FLOAT_EQ(changes->strokeWidth(), 3.0f);
    EXPECT_TRUE(changes->strokeOverFill());
    EXPECT_EQ(changes->fontSize(), 44);
    EXPECT_EQ(changes->adapt(), 1);
    // No layer named: every user of the source goes where its box starts
    // at the position; the photo does not move.
    expectAt(mCaption, 60.0f, 30.0f);
    expectAt(mOther, 60.0f, 30.0f);
    expectAt(mPhoto, 0.0f, 0.0f);
}

// The same text source is addressed first through a layer and then through its own key. The first
// way moves the named layer, the second leaves every layer where it is.
TEST_F(SlotText, KeyedTextElementsResolveFamiliesAndPlaceOnlyTheirLayer) {
    const std::string serif = kFonts + "DejaVuSerif.ttf";
    // A family name can be turned into a file only for a registered font, so this has to come
    // before the element is applied.
    ASSERT_TRUE(RenderSettings::addFont(serif));
    // By layer: only the caption layer is placed; a photo with the key is
    // no text and stays.
    apply(R"([{"replaces": [{"type": 3, "d_key": "caption", "key_mode": 2,
        "attr": {"font_family": "DejaVu Serif", "size": 0, "position": [100, 60]}}]}])",
          false);
    TextChangeSet* changes = title()->textData();
    // The size of 0 counts as not given: it sets no bit, and the font is the only pending change.
    EXPECT_EQ(changes->changeBits(), unsigned(TextChangeSet::ChangeFont));
    EXPECT_EQ(changes->font(), serif);
    expectAt(mCaption, 60.0f, 30.0f);
    expectAt(mOther, 0.0f, 0.0f);
    expectAt(mPhoto, 0.0f, 0.0f);

    // By source: an unknown family gives the default font, and the
    // position is not used.
    changes->clear();
    apply(R"([{"replaces": [{"type": 3, "d_key": "slot_title",
        "attr": {"font_family": "No Such Family", "position": [5, 5]}}]}])",
          false);
    EXPECT_EQ(changes->font(), RenderSettings::defaultFont());
    expectAt(mOther, 0.0f, 0.0f);

    // Any other source is left as it is.
    AVSource* photo = mTemplate.asset("photo");
    // A source that is no text gets no pending changes, and the layer passed with it is not moved
    // either. A null source is accepted together with a null layer.
    applyTextStyle(photo, record(R"({"text": "x", "position": [9, 9]})"), mPhoto);
    applyTextStyle(nullptr, record(R"({"text": "x"})"), nullptr);
    EXPECT_EQ(photo->textData(), nullptr);
    expectAt(mPhoto, 0.0f, 0.0f);
}

// The source configuration names its position "position_ali", but the box origin is subtracted
// just as for the applier: (100, 60) becomes (60, 30). The other layer shows the new text too, as
// it shares the source, yet stays in place.
TEST_F(SlotText, TheReplacerPlacesSourceTextLessTheBoxOrigin) {
    TemplateReplacer replacer(&root());
    replacer.applySourceConfig(
        R"([{"source_type": 2, "ui_key": "caption", "power_text": {"text": "a", "position_ali": [100, 60]}}])");
    EXPECT_EQ(title()->textData()->text(), "a");
    expectAt(mCaption, 60.0f, 30.0f);
    expectAt(mOther, 0.0f, 0.0f);
}

// The text-image callback of the tests: it answers a fixed target and keeps
// the asset JSON it was given.
struct RecordingCallback {
    TextImageTarget target;
    int calls = 0;
    std::string seen;

    // The callback keeps a pointer to this object, so the object must outlive it and stay where it
    // is. The target is read when the call comes, not when the callback is made.
    TextImageCallback callback() {
        return [this](const rapidjson::Value& assetJson) {
            ++calls;
            // Kept as text, so that the checks made later do not depend on how long the caller's
            // JSON lives.
            seen = compactJson(assetJson);
            return target;
        };
    }
    // The result points into the caller's document, which is parsed afresh on every call. A value
    // from an earlier call with the same document must therefore be used before the next one.
    const rapidjson::Value* seenAt(rapidjson::Document& document, const char* pointer) const {
        EXPECT_TRUE(parseJsonDocument(document, seen)) << seen;
        return rapidjson::Pointer(pointer).Get(document);
    }
};

// Coverage and the most saturated red of a 32-bit PNG; -1 coverage when it
// could not be read.
struct PngSummary {
    int width = 0;
    int height = 0;
    long coverage = -1;
    bool hasRed = false;
};

// The format is read from the file's content, so a missing file or one of another kind returns the
// untouched summary. The bitmap has to be unloaded on each way out once it was loaded.
PngSummary readPng(const std::string& path) {
    PngSummary summary;
    if (FreeImage_GetFileType(path.c_str(), 0) != FIF_PNG) return summary;
    FIBITMAP* bitmap = FreeImage_Load(FIF_PNG, path.c_str(), 0);
    if (!bitmap || FreeImage_GetBPP(bitmap) != 32) {
        if (bitmap) FreeImage_Unload(bitmap);
        return summary;
    }
    summary.width = static_cast<int>(FreeImage_GetWidth(bitmap));
    summary.height = static_cast<int>(FreeImage_GetHeight(bitmap));
    summary.coverage = 0;
    for (int y = 0; y < summary.height; ++y) {
        // FreeImage stores rows from the bottom up, which makes no difference to a sum or to a
        // search over the whole picture.
        const BYTE* row = FreeImage_GetScanLine(bitmap, y);
        for (int x = 0; x < summary.width; ++x) {
            const BYTE* p = row + 4 * x;
            // Adds up the alpha values, so a fully transparent picture gives 0, which differs from
            // the -1 of a file that could not be read.
            summary.coverage += p[FI_RGBA_ALPHA];
            // Only opaque pixels are looked at, because the blended pixels at the edge of a glyph
            // do not show the fill colour itself.
            if (p[FI_RGBA_ALPHA] == 255 && p[FI_RGBA_RED] > 200 && p[FI_RGBA_GREEN] < 50 &&
                p[FI_RGBA_BLUE] < 50)
                summary.hasRed = true;
        }
    }
    FreeImage_Unload(bitmap);
    return summary;
}

// The document is returned by move, as rapidjson documents cannot be copied. It stays writable
// because renderTextImage() edits the JSON it is given.
rapidjson::Document assetDocument(const std::string& json) {
    rapidjson::Document document;
    EXPECT_TRUE(parseJsonDocument(document, json)) << json;
    return document;
}

// Follows the record through the whole path: its values are written into "ui", the callback sees
// the edited JSON and names a file, and the picture is drawn there.
TEST(RenderTextImage, WritesTheRecordIntoTheTextPropertiesAndDrawsWhereTheCallbackSays) {
    kytest::TempDir dir;
    RecordingCallback host;
    host.target = {dir.file("title.png"), false};
    rapidjson::Document asset = assetDocument(
        R"({"key": "t", "size": [400, 100], "ui": {"type": 2, "editSize": [400, 100], "default": "old", "size": 20}})");
    const std::string sans = kFonts + "DejaVuSans.ttf";
    const TextReplaceAttr text = record(R"({"text": "Hello", "fill": "#FF0000", "stroke": "#800000FF",
        "stroke_width": 1.5, "stroke_over_fill": false, "size": 48, "adapt": false, "font_family": "DejaVu Sans",
        "font_file": ")" + sans + R"("})");

    EXPECT_EQ(renderTextImage(asset, text, host.callback()), host.target.mPath);
    ASSERT_EQ(host.calls, 1);
    rapidjson::Document seen;
    // Several names change on the way: "text" becomes "default", "stroke_width" becomes "width".
    // The stroke "#800000FF" loses its leading alpha pair 80 and arrives as "#0000FF". Old values
    // such as the size of 20 are overwritten, while editSize, which the record does not have, is
    // left alone.
    const struct {
        const char* pointer;
        std::string expected;
    } written[] = {{"/ui/default", R"("Hello")"},
                   {"/ui/fill", R"("#FF0000")"},
                   {"/ui/stroke", R"("#0000FF")"},
                   {"/ui/width", "1.5"},
                   {"/ui/strokeOverFill", "false"},
                   {"/ui/size", "48"},
                   {"/ui/adapt", "false"},
                   {"/ui/font_family", R"("DejaVu Sans")"},
                   {"/ui/font_file", "\"" + sans + "\""},
                   {"/ui/editSize", "[400,100]"}};
    for (const auto& w : written) {
        const rapidjson::Value* value = host.seenAt(seen, w.pointer);
        ASSERT_NE(value, nullptr) << w.pointer;
        EXPECT_EQ(compactJson(*value), w.expected) << w.pointer;
    }
    // The asset JSON the caller holds carries the edits too.
    EXPECT_EQ(compactJson(asset["ui"]["default"]), R"("Hello")");

    const PngSummary png = readPng(host.target.mPath);
    EXPECT_GT(png.width, 0);
    EXPECT_GT(png.height, 0);
    EXPECT_GT(png.coverage, 0);
    // The fill was given by the record alone, so a red pixel shows that the drawing used the
    // edited properties.
    EXPECT_TRUE(png.hasRed);
}

// The slots lack a text ui or a size that can be used: 5000 and 4097 are too large, -10 is
// negative, others are incomplete or of the wrong type. A good asset size does not stand in for a
// broken editSize, as the one with "wide" shows.
TEST(RenderTextImage, NoImageWithoutATextSlotOrAUsableEditSize) {
    kytest::TempDir dir;
    const char* assets[] = {
        R"({"size": [100, 100]})",
        R"({"size": [100, 100], "ui": 3})",
        R"({"ui": {"type": 2}})",
        R"({"ui": {"type": 2, "editSize": [5000, 100]}})",
        R"({"ui": {"type": 2, "editSize": [100, 4097]}})",
        R"({"ui": {"type": 2, "editSize": [-10, 100]}})",
        R"({"ui": {"type": 2, "editSize": ["wide", 100]}, "size": [100, 100]})",
        R"({"ui": {"type": 2, "editSize": [100]}})",
        R"({"ui": {"type": 2, "area": [0, 0, 100]}})",
        R"({"ui": {"type": 2, "area": [0, 0, 0, 0]}, "size": [5000, 100]})",
        R"({"ui": {"type": 2, "area": [0, 0, 0, 0]}, "size": 7})",
    };
    for (const char* json : assets) {
        SCOPED_TRACE(json);
        RecordingCallback host;
        host.target = {dir.file("x.png"), false};
        rapidjson::Document asset = assetDocument(json);
        EXPECT_EQ(renderTextImage(asset, record(R"({"text": "a"})"), host.callback()), "");
        // The size is judged before the callback is asked, so the host is not told of an image
        // that will not be drawn.
        EXPECT_EQ(host.calls, 0);
    }
    // All cases share this file name, so one check after the loop covers them.
    EXPECT_FALSE(std::filesystem::exists(dir.file("x.png")));
}

// A target marked as ready means that the host has the image already: its path is returned and
// nothing is written, not even when the file does not exist.
TEST(RenderTextImage, ACallbackThatSaysReadyGetsNoDrawing) {
    kytest::TempDir dir;
    const std::string slot = R"({"ui": {"type": 2, "editSize": [100, 50], "default": "a"}})";
    RecordingCallback ready;
    ready.target = {dir.file("ready.png"), true};
    rapidjson::Document asset = assetDocument(slot);
    EXPECT_EQ(renderTextImage(asset, record(R"({"text": "b"})"), ready.callback()), ready.target.mPath);
    EXPECT_EQ(ready.calls, 1);
    EXPECT_FALSE(std::filesystem::exists(ready.target.mPath));

    // No callback, or one that names no file: nowhere to draw.
    asset = assetDocument(slot);
    EXPECT_EQ(renderTextImage(asset, record(R"({"text": "b"})"), nullptr), "");
    RecordingCallback nowhere;
    asset = assetDocument(slot);
    EXPECT_EQ(renderTextImage(asset, record(R"({"text": "b"})"), nowhere.callback()), "");
    EXPECT_EQ(nowhere.calls, 1);
}

// The asset size of 320 by 80 becomes the canvas in each case. An area with three numbers or with
// nothing but zeros is replaced by the full canvas, while a usable area such as [10, 5, 200, 60]
// is kept.
TEST(RenderTextImage, TheAssetSizeBecomesTheCanvasAndFillsAMissingArea) {
    kytest::TempDir dir;
    const struct {
        const char* ui;
        const char* area;
    } cases[] = {{R"("area": [0, 0, 100])", "[0,0,320,80]"},
                 {R"("area": [0, 0, 0, 0])", "[0,0,320,80]"},
                 {R"("area": [10, 5, 200, 60])", "[10,5,200,60]"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ui);
        RecordingCallback host;
        host.target = {dir.file("area.png"), false};
        rapidjson::Document asset = assetDocument(std::string(R"({"size": [320, 80], "ui": {"type": 2, )") +
                                                  c.ui + R"(, "default": "Hi", "size": 30}})");
        // An empty record changes no property, so the slot's own text "Hi" is what gets drawn.
        EXPECT_EQ(renderTextImage(asset, TextReplaceAttr(), host.callback()), host.target.mPath);
        rapidjson::Document seen;
        const rapidjson::Value* canvas = host.seenAt(seen, "/ui/canvas");
        ASSERT_NE(canvas, nullptr);
        // Read before the next seenAt() call, which parses the document again and would leave this
        // pointer dangling.
        EXPECT_EQ(compactJson(*canvas), "[320,80]");
        EXPECT_EQ(compactJson(*host.seenAt(seen, "/ui/area")), c.area);
        EXPECT_GT(readPng(host.target.mPath).coverage, 0);
        // The cases write to the same path. Without the removal, a case that drew nothing could
        // pass on the picture of the one before.
        std::filesystem::remove(host.target.mPath);
    }
}

// Neither problem stops the call. An unknown font file is logged and the text is still drawn; a
// file that cannot be saved, here for want of its folder, is logged once.
TEST(RenderTextImage, AMissingFontFallsBackAndAFailedSaveIsOnlyLogged) {
    kytest::LogCapture log;
    kytest::TempDir dir;
    RecordingCallback host;
    host.target = {dir.file("fallback.png"), false};
    rapidjson::Document asset =
        assetDocument(R"({"ui": {"type": 2, "editSize": [300, 80], "default": "Fallback", "size": 32}})");
    EXPECT_EQ(renderTextImage(asset, record(R"({"font_file": "/no/such/font.ttf"})"), host.callback()),
              host.target.mPath);
    EXPECT_TRUE(log.contains("/no/such/font.ttf"));
    EXPECT_GT(readPng(host.target.mPath).coverage, 0);

    host.target = {dir.file("missing/folder/x.png"), false};
    asset = assetDocument(R"({"ui": {"type": 2, "editSize": [300, 80], "default": "a"}})");
    // The path comes back even though the save failed, so a returned path alone does not prove
    // that there is a file.
    EXPECT_EQ(renderTextImage(asset, TextReplaceAttr(), host.callback()), host.target.mPath);
    EXPECT_EQ(log.count("save image to '" + host.target.mPath + "' failed!"), 1u);
}

// A drawn-text slot of the applier: its source gives way to the image.
TEST_F(SlotText, AKeyedTextImageElementShowsTheDrawnImageInPlaceOfTheSlot) {
    AVSource* drawn = root().findSource(root().addSolidSource(
        Color(1, 1, 1, 1), 200, 50, "drawn",
        R"({"key": "drawn", "ui_key": "slot_drawn", "ui": {"type": 2, "editSize": [200, 50], "default": "a"}})"));
    RenderAVLayer* layer = mTemplate.addLayer(&root(), drawn->key(), "drawn_layer");
    RecordingCallback host;
    host.target = {mTemplate.dir().file("drawn.png"), false};
    std::vector<std::string> keys = mTemplate.assetKeys();
    // The applier searches the sources whose keys it was handed, so the slot added by hand has to
    // be listed too.
    keys.push_back("drawn");
    ReplaceConfigApplier applier(&root(), keys, nullptr, host.callback());
    applier.apply(
        R"([{"replaces": [{"type": 2, "d_key": "slot_drawn", "attr": {"text": "Drawn", "position": [7, 8]}}]}])");

    // Looked up again by key, because after apply() the key belongs to the image; the pointer
    // taken before must not be used any more.
    AVSource* image = root().findSource("drawn");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->filePath(), host.target.mPath);
    EXPECT_TRUE(image->isValid());
    EXPECT_EQ(layer->source(), image);
    EXPECT_NE(image->assetJson().find("slot_drawn"), std::string::npos);
    expectAt(layer, 7.0f, 8.0f);
    EXPECT_FALSE(mLog.contains("draw text failed!"));
    // The image replaces the slot under its key: nothing new to hand over.
    EXPECT_TRUE(applier.createdSourceKeys().empty());
}

}  // namespace
