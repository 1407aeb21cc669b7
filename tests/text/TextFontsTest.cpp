#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

#include "Render/Media/RenderSettings.h"
#include "Render/log/corelog.h"
#include "Render/text/TextBuilder.h"
#include "tests/support/FontCollectionWriter.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

using namespace KYVideoEngine::Core;

namespace {

const std::string kFonts = "/usr/share/fonts/truetype/dejavu/";
const std::string kSans = kFonts + "DejaVuSans.ttf";
const std::string kBold = kFonts + "DejaVuSans-Bold.ttf";
const std::string kSerif = kFonts + "DejaVuSerif.ttf";

std::string postScriptName(const FontFace* face) {
    const char* name = face ? FT_Get_Postscript_Name(face->handle()) : nullptr;
    return name ? name : "(none)";
}

std::string chosen(const std::string& file, const std::string& name, const std::string& family,
                   const std::string& style) {
    return postScriptName(TextBuilder::loadFontFace(file, name, family, style).get());
}

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A collection of the files whose faces at the given indices have a table
// directory of garbage.
std::string collectionWithBrokenFaces(const std::vector<std::string>& files, const std::vector<int>& broken) {
    std::string bytes = kytest::makeFontCollection(files);
    for (int index : broken) {
        size_t at = 0;
        for (int i = 0; i < 4; ++i) at = at << 8 | static_cast<uint8_t>(bytes[12 + 4 * index + i]);
        bytes.replace(at, 12, std::string(12, '\xEE'));
    }
    return bytes;
}

}  // namespace

TEST(TextFonts, FaceChoiceInACollection) {
    kytest::TempDir dir;
    const std::string ttc = dir.write("pair.ttc", kytest::makeFontCollection({kSans, kBold}));
    const struct {
        const char* name;
        const char* family;
        const char* style;
        const char* expected;
    } cases[] = {
        {"", "", "", "DejaVuSans"},
        {"DejaVuSans-Bold", "", "", "DejaVuSans"},  // no family: the first face matches at once
        {"DejaVuSans-Bold", "Nothing", "", "DejaVuSans-Bold"},
        {"DejaVuSans-Bold", "DejaVu Sans", "", "DejaVuSans"},  // the first face that matches either way
        {"", "DejaVu Sans", "Bold", "DejaVuSans-Bold"},
        {"", "DejaVu Sans", "Book", "DejaVuSans"},
        {"", "DejaVu Sans", "Italic", "DejaVuSans"},
        {"", "Nothing", "", "DejaVuSans"},                 // no match: the first acceptable face
        {"dejavusans-bold", "nothing", "", "DejaVuSans"},  // exact byte comparisons
    };
    for (const auto& c : cases) {
        EXPECT_EQ(chosen(ttc, c.name, c.family, c.style), c.expected)
            << c.name << " / " << c.family << " / " << c.style;
    }
}

TEST(TextFonts, FacesThatFailAreLoggedAndSkipped) {
    kytest::TempDir dir;
    const std::string ttc =
        dir.write("broken.ttc", collectionWithBrokenFaces({kSans, kSerif, kSerif, kBold}, {1, 2}));
    kytest::LogCapture log;
    EXPECT_EQ(chosen(ttc, "", "DejaVu Sans", "Bold"), "DejaVuSans-Bold");
    EXPECT_EQ(log.count("TextBuilder: Failed to load a font-face (err="), 2u);
    EXPECT_EQ(log.count("TextBuilder: Failed to load a font-face (err=0)"), 0u);
    // Loading a font is a trace line, below the level a process starts with.
    EXPECT_FALSE(log.contains("TextBuilder: load a font"));
    const int level = logLevel();
    setLogLevel(kLogTrace);
    chosen(ttc, "", "", "");
    setLogLevel(level);
    EXPECT_TRUE(log.contains("[TRACE] [KYVideoEngineCore]: TextBuilder: load a font : " + ttc));

    // A face that opens but cannot scale is refused with no error of its own.
    const std::string bitmap = std::string(KY_SOURCE_DIR) + "/tests/data/fonts/tiny-bitmap.bdf";
    log.clear();
    EXPECT_EQ(chosen(bitmap, "", "", ""), "(none)");
    EXPECT_TRUE(log.contains("TextBuilder: Failed to load a font-face (err=0)"));
}

TEST(TextFonts, TruncatedFontGivesNoResult) {
    kytest::TempDir dir;
    const std::string truncated = dir.write("cut.ttf", readBytes(kSans).substr(0, 100));
    kytest::LogCapture log;
    EXPECT_EQ(TextBuilder::loadFontFace(truncated, "", "", ""), nullptr);
    // FreeType's own code: 2, an unknown file format.
    EXPECT_TRUE(log.contains("TextBuilder: Failed to load a font (err=2)"));

    TextBuilder kept("Hello", 1);
    EXPECT_FALSE(kept.setFont(truncated, "", ""));
    EXPECT_EQ(kept.fontFace(), nullptr);
    TextBuilder perBuild("Hello", 0);
    perBuild.setFont(truncated, "", "");
    std::vector<TextBuilder::LayoutData> entries(3);
    EXPECT_EQ(perBuild.buildImage(nullptr, true), nullptr);
    EXPECT_EQ(perBuild.layout(&entries), nullptr);
    EXPECT_TRUE(entries.empty());
    EXPECT_FALSE(perBuild.saveImage(dir.file("out.png"), nullptr, 1));
}

TEST(TextFonts, MissingFontFallsBackToDejaVuSans) {
    kytest::TempDir dir;
    for (const std::string& file : {std::string(), dir.file("missing.ttf"), dir.path().string()}) {
        kytest::LogCapture log;
        EXPECT_EQ(chosen(file, "", "", ""), "DejaVuSans") << file;
        EXPECT_TRUE(log.contains("not found")) << file;
    }
    // A builder that never got a font still renders.
    TextBuilder builder("Hi", 0);
    EXPECT_NE(builder.buildImage(nullptr, true), nullptr);
}

TEST(TextFonts, KeptFacesAndReplacedFaces) {
    TextBuilder kept("Hi", 1);
    ASSERT_TRUE(kept.setFont(kSerif, "", ""));
    FontFace* face = kept.fontFace();
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(postScriptName(face), "DejaVuSerif");
    EXPECT_NE(kept.buildImage(nullptr, true), nullptr);
    EXPECT_EQ(kept.fontFace(), face);  // reused, not reloaded
    EXPECT_TRUE(kept.fontFile().empty());

    // A builder that loads per build keeps no face; one given to it stays.
    TextBuilder perBuild("Hi", 0);
    perBuild.setFont(kBold, "", "");
    EXPECT_NE(perBuild.buildImage(nullptr, true), nullptr);
    EXPECT_EQ(perBuild.fontFace(), nullptr);
    perBuild.setFontFace(FontFace::open(kSans, 0).release());
    perBuild.setFontFace(FontFace::open(kSerif, 0).release());  // the first one is released
    perBuild.setFontFace(perBuild.fontFace());
    EXPECT_NE(perBuild.layout(nullptr), nullptr);
    ASSERT_NE(perBuild.fontFace(), nullptr);
    EXPECT_EQ(postScriptName(perBuild.fontFace()), "DejaVuSerif");
}

namespace {

bool samePixels(const TextImage* a, const TextImage* b) {
    if (!a || !b || a->width() != b->width() || a->height() != b->height()) return false;
    return std::equal(a->pixels(), a->pixels() + size_t{a->stride()} * a->height(), b->pixels());
}

std::unique_ptr<TextImage> renderWith(const std::string& json, const std::string& font) {
    return TextBuilder::renderImage(json, font, nullptr, 1);
}

// The process-wide font registry, emptied around a test. The default file
// survives clearing, so the test leaves DejaVu Sans there, the font that
// stands in when none is registered.
class RegisteredFonts : public ::testing::Test {
protected:
    void SetUp() override { RenderSettings::clearFonts(); }
    void TearDown() override {
        RenderSettings::setDefaultFont(kSans);
        RenderSettings::clearFonts();
    }
};

}  // namespace

TEST_F(RegisteredFonts, RenderImageFindsItsFontInTheRegistry) {
    RenderSettings::setDefaultFont(kSerif);
    ASSERT_TRUE(RenderSettings::addFont(kBold));
    const auto serif = renderWith(R"({"default": "Hag"})", kSerif);
    const auto bold = renderWith(R"({"default": "Hag"})", kBold);
    ASSERT_NE(serif, nullptr);
    ASSERT_FALSE(samePixels(serif.get(), bold.get()));

    // By the file name the object gives, then by family and style (or
    // PostScript name), then the default.
    EXPECT_TRUE(samePixels(renderWith(R"({"default": "Hag", "font_file": "DejaVuSans-Bold.ttf",
        "font_family": "DejaVu Serif"})",
                                      "")
                               .get(),
                           bold.get()));
    EXPECT_TRUE(samePixels(
        renderWith(R"({"default": "Hag", "font_family": "DejaVu Sans", "font_style": "Bold"})", "").get(),
        bold.get()));
    EXPECT_TRUE(samePixels(
        renderWith(R"({"default": "Hag", "font_family": "DejaVu Serif", "font": "DejaVuSans-Bold"})", "")
            .get(),
        bold.get()));
    EXPECT_TRUE(
        samePixels(renderWith(R"({"default": "Hag", "font_family": "Unknown"})", "").get(), serif.get()));
    RenderSettings::setDefaultFont(kBold);
    EXPECT_TRUE(samePixels(renderWith(R"({"default": "Hag"})", "").get(), bold.get()));
    // A font file given to the call wins over all of them.
    EXPECT_TRUE(samePixels(
        renderWith(R"({"default": "Hag", "font_file": "DejaVuSans-Bold.ttf"})", kSerif).get(), serif.get()));
}

TEST_F(RegisteredFonts, MissingFontsFallBackToTheDefaultFont) {
    RenderSettings::setDefaultFont(kSerif);
    kytest::TempDir dir;
    kytest::LogCapture log;
    EXPECT_EQ(chosen(dir.file("missing.ttf"), "", "", ""), "DejaVuSerif");
    EXPECT_EQ(chosen("", "", "", ""), "DejaVuSerif");
    EXPECT_EQ(log.count("not found"), 2u);
}
