/*
 * Checks two kinds of state kept behind one class. Preview scale, flags and media records belong
 * to each settings object, so those tests build their own and compare results before and after a
 * change or a copy. Registered fonts are reached through static calls and outlive any one object,
 * so those tests run in a fixture that empties the registry around them. Failure paths are checked
 * by the returned value together with the captured log, and files that must be damaged, removed or
 * added late live in a temporary directory.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "Render/Media/FontRegistry.h"
#include "Render/Media/RenderSettings.h"
#include "tests/support/FileBytes.h"
#include "tests/support/FontCollectionWriter.h"
#include "tests/support/GifWriter.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

using namespace KYVideoEngine::Core;

namespace {

// Ends in a slash because file names are appended to it directly. The font tests need the DejaVu
// files installed here.
const std::string kDejaVu = "/usr/share/fonts/truetype/dejavu/";

std::string fixture(const std::string& name) {
    return std::string(KY_FIXTURE_DIR) + "/" + name;
}

// Every font test starts from an empty registry (the default file, which
// clearFonts keeps, is only set by the one test about it).
class FontRegistryTest : public ::testing::Test {
protected:
    // The registry is static, so fonts added by one test would still be there for the next.
    // Clearing on both sides also keeps them from tests outside this fixture.
    void SetUp() override { RenderSettings::clearFonts(); }
    void TearDown() override { RenderSettings::clearFonts(); }
};

}  // namespace

TEST(RenderSettings, DefaultsAndCopyAssignment) {
    RenderSettings settings;
    EXPECT_FALSE(settings.sourceManagerEnabled());
    // The size is in bytes: 300 * 1024 * 1024.
    EXPECT_EQ(314572800, settings.cacheBytes());
    EXPECT_TRUE(settings.audioEnabled());
    EXPECT_EQ(100, settings.previewScale());
    EXPECT_EQ(7, settings.scaleInt(7));

    EXPECT_FALSE(settings.textUpdateFlag());
    EXPECT_FALSE(settings.loopSources());
    // Looking up an unknown path gives null and creates no record, unlike videoMetadata, which
    // hands back a record even for a file it cannot open.
    EXPECT_EQ(nullptr, settings.findMetadata("a.mp4"));

    RenderSettings changed;
    // Every value set here differs from its default, so a field left out of the assignment would
    // show up below.
    changed.setTextUpdateFlag(true);
    changed.setSourceManagerEnabled(true);
    changed.setCacheBytes(52428800);
    changed.setAudioEnabled(false);
    changed.setLoopSources(true);
    changed.setPreviewScale(50);
    VideoSourceMetadata record;
    record.mValid = true;
    record.mWidth = 640;
    changed.setMetadata("a.mp4", record);
    settings = changed;
    EXPECT_TRUE(settings.textUpdateFlag());
    EXPECT_TRUE(settings.sourceManagerEnabled());
    EXPECT_EQ(52428800, settings.cacheBytes());
    EXPECT_FALSE(settings.audioEnabled());
    EXPECT_TRUE(settings.loopSources());
    EXPECT_EQ(50, settings.previewScale());
    ASSERT_NE(nullptr, settings.findMetadata("a.mp4"));
    EXPECT_EQ(640, settings.findMetadata("a.mp4")->mWidth);
    // The copy is the copy's own.
    EXPECT_NE(changed.findMetadata("a.mp4"), settings.findMetadata("a.mp4"));
    // The return value is the number of records removed: 1 the first time, 0 once the path is
    // gone. The source object must keep its own record through both calls.
    EXPECT_EQ(1u, settings.eraseMetadata("a.mp4"));
    EXPECT_EQ(0u, settings.eraseMetadata("a.mp4"));
    EXPECT_NE(nullptr, changed.findMetadata("a.mp4"));
    changed.clearMetadata();
    EXPECT_EQ(nullptr, changed.findMetadata("a.mp4"));
}

// The scale is a percentage. 333 at 30 is 99.9, a tenth short of whole, and goes down to 99. Down
// means toward minus infinity: -3 at 50 is -1.5 and gives -2. 1500000000 at 200 would be
// 3000000000, which an int cannot hold, so the result stops at 2147483647.
TEST(RenderSettings, ScaleIntRoundsDownUnlessWithinAThousandthOfAWholeNumber) {
    const struct {
        int scale;
        int value;
        int scaled;
    } cases[] = {
        {100, 3, 3},
        {100, -7, -7},
        {100, 2147483647, 2147483647},
        {50, 3, 1},
        {50, 1920, 960},
        {50, 1081, 540},
        {30, 333, 99},
        {33, 333, 109},
        {50, -3, -2},
        {25, 0, 0},
        {200, 1500000000, 2147483647},
    };
    for (const auto& c : cases) {
        RenderSettings settings;
        settings.setPreviewScale(c.scale);
        EXPECT_EQ(c.scaled, settings.scaleInt(c.value)) << c.value << " at " << c.scale;
    }
}

TEST(RenderSettings, ScaleFloatAndSize) {
    RenderSettings settings;
    EXPECT_EQ(10.5f, settings.scaleFloat(10.5f));
    // At 100 percent the size comes back unchanged, negative parts included.
    EXPECT_EQ(Vec2i(1921, -3), settings.scaleSize(Vec2i(1921, -3)));
    settings.setPreviewScale(50);
    EXPECT_EQ(5.25f, settings.scaleFloat(10.5f));
    EXPECT_EQ(-0.5f, settings.scaleFloat(-1.0f));
    // Sizes drop the fraction: 1921 at 50 is 960.5 and becomes 960. For negative values this
    // differs from scaleInt, as the next check shows: -1.5 becomes -1 here but -2 there.
    EXPECT_EQ(Vec2i(960, 540), settings.scaleSize(Vec2i(1921, 1080)));
    EXPECT_EQ(Vec2i(-1, 1), settings.scaleSize(Vec2i(-3, 3))) << "truncated toward zero";
}

TEST(RenderSettings, ScaleVec2AndAffine) {
    RenderSettings settings;
    // The arguments are a, b, c, d, then the translation tx, ty, as the accessors below read them
    // back.
    const Affine placed(2.0f, 0.5f, -0.5f, 3.0f, 101.0f, -40.0f);
    EXPECT_EQ(Vec2(3.0f, -7.5f), settings.scaleVec2(Vec2(3.0f, -7.5f)));
    EXPECT_EQ(placed, settings.scaleAffine(placed));

    settings.setPreviewScale(50);
    const Vec2 half = settings.scaleVec2(Vec2(3.0f, -7.5f));
    EXPECT_FLOAT_EQ(1.5f, half.x());
    EXPECT_FLOAT_EQ(-3.75f, half.y());
    // The translation is halved without rounding, 101 to 50.5 and -40 to -20, while the four
    // matrix factors stay as they were.
    const Affine scaled = settings.scaleAffine(placed);
    // Only the translation follows the preview scale.
    EXPECT_FLOAT_EQ(2.0f, scaled.a());
    EXPECT_FLOAT_EQ(0.5f, scaled.b());
    EXPECT_FLOAT_EQ(-0.5f, scaled.c());
    EXPECT_FLOAT_EQ(3.0f, scaled.d());
    EXPECT_FLOAT_EQ(50.5f, scaled.tx());
    EXPECT_FLOAT_EQ(-20.0f, scaled.ty());
}

TEST(RenderSettings, VideoMetadataIsReadOncePerPath) {
    kytest::TempDir dir;
    const std::string video = dir.file("clip.mp4");
    // Works on a copy, because the test deletes the file and the fixture must stay for other
    // tests.
    std::filesystem::copy_file(fixture("clip320.mp4"), video);
    RenderSettings settings;
    VideoSourceMetadata* first = settings.videoMetadata(video);
    ASSERT_NE(nullptr, first);
    ASSERT_TRUE(first->isValid());
    EXPECT_EQ(320, first->mWidth);
    EXPECT_EQ(240, first->mHeight);
    EXPECT_NEAR(4.0, first->duration(), 0.05);

    // Gone from the disk, the file is still known: it is not opened again.
    std::filesystem::remove(video);
    VideoSourceMetadata* again = settings.videoMetadata(video);
    // Compares pointers, not contents: the second call must return the very record made by the
    // first, so a pointer a caller holds still matches the cached one.
    EXPECT_EQ(first, again);
    EXPECT_TRUE(again->isValid());
    EXPECT_EQ(first, settings.findMetadata(video));
}

TEST(RenderSettings, AFileThatCannotBeOpenedIsCachedAsInvalid) {
    kytest::TempDir dir;
    const std::string late = dir.file("late.mp4");
    RenderSettings settings;
    {
        // The inner scope ends this capture before the second one starts, so the later check for
        // an empty log sees only the second lookup.
        kytest::LogCapture log;
        ASSERT_FALSE(settings.videoMetadata(late)->isValid());
        EXPECT_TRUE(log.contains("Could not open source file"));
    }
    // The file appears later: the record stays as first read, and reading it
    // again logs nothing.
    std::filesystem::copy_file(fixture("clip320.mp4"), late);
    kytest::LogCapture log;
    EXPECT_FALSE(settings.videoMetadata(late)->isValid());
    EXPECT_TRUE(log.lines().empty());
}

TEST(RenderSettings, GifMetadataComesFromAFullDecode) {
    kytest::TempDir dir;
    kytest::GifWriter gif(4, 2, {0xFF0000, 0x0000FF});
    // A loop count of 1 means one repeat after the first pass, so two stored frames play as four.
    gif.setLoopCount(1);
    gif.addFilledFrame(0, 10);
    gif.addFilledFrame(1, 0);
    ASSERT_TRUE(gif.write(dir.file("two.gif")));
    RenderSettings settings;
    VideoSourceMetadata* metadata = settings.gifMetadata(dir.file("two.gif"));
    ASSERT_TRUE(metadata->isValid());
    EXPECT_EQ(4, metadata->mWidth);
    EXPECT_EQ(2, metadata->mHeight);
    // Two passes of 100 ms + 100 ms (a delay of 0 counts as 100 ms).
    EXPECT_NEAR(0.4, metadata->duration(), 1e-9);
    EXPECT_EQ(4, metadata->frameCount());

    // A cut GIF whose header still reads: only the full decode finds it bad.
    const std::string bytes = kytest::fileString(dir.file("two.gif"));
    // The cut file gets its own name, so nothing already read for two.gif can answer for it.
    const std::string cut = dir.write("cut.gif", bytes.substr(0, bytes.size() - 12));
    kytest::LogCapture log;
    EXPECT_FALSE(settings.gifMetadata(cut)->isValid());
    EXPECT_TRUE(log.contains("Gif slurp failed"));
}

TEST_F(FontRegistryTest, AFaceRegistersItsPostScriptFamilyAndStyleNames) {
    EXPECT_EQ(0u, RenderSettings::fontCount());
    ASSERT_TRUE(RenderSettings::addFont(kDejaVu + "DejaVuSans.ttf"));
    ASSERT_TRUE(RenderSettings::addFont(kDejaVu + "DejaVuSans-Bold.ttf"));
    EXPECT_EQ(2u, RenderSettings::fontCount());
    // The family matches nothing, so the PostScript name alone finds the file. The family still
    // has to be non-empty, as the fallback test shows.
    EXPECT_EQ(kDejaVu + "DejaVuSans-Bold.ttf", RenderSettings::findFont("x", "", "DejaVuSans-Bold"));
    EXPECT_EQ(kDejaVu + "DejaVuSans.ttf", RenderSettings::findFont("DejaVu Sans", "Book", ""));
    EXPECT_EQ(kDejaVu + "DejaVuSans-Bold.ttf", RenderSettings::fontFileByName("DejaVuSans-Bold.ttf"));
    // This lookup goes by file name with its extension. The same text without it is a PostScript
    // name and finds nothing here.
    EXPECT_EQ("", RenderSettings::fontFileByName("DejaVuSans-Bold"));

    // The same file again brings no new name: refused, not listed twice.
    EXPECT_FALSE(RenderSettings::addFont(kDejaVu + "DejaVuSans.ttf"));
    EXPECT_EQ(2u, RenderSettings::fontCount());
}

TEST_F(FontRegistryTest, FindFontFallsBackInItsOrder) {
    {
        kytest::LogCapture log;
        // With nothing registered, even names that would match give an empty path, and the warning
        // tells this from an ordinary miss.
        EXPECT_EQ("", RenderSettings::findFont("DejaVu Sans", "Book", "DejaVuSans"));
        EXPECT_TRUE(log.contains("[WARN]"));
        EXPECT_TRUE(log.contains("RenderSettings: Font not set"));
    }
    const std::string book = kDejaVu + "DejaVuSans.ttf";
    const std::string bold = kDejaVu + "DejaVuSans-Bold.ttf";
    const std::string mono = kDejaVu + "DejaVuSansMono.ttf";
    ASSERT_EQ(3u, RenderSettings::addFonts({bold, book, mono}));
    // The rows follow the order of choice: an empty family ends the search at once, then the
    // PostScript name is tried, then family with style, then the first style of that family. An
    // unknown PostScript name falls through to the family, and an unknown family gives an empty
    // path.
    const struct {
        const char* family;
        const char* style;
        const char* postScript;
        std::string expected;
    } cases[] = {
        {"DejaVu Sans", "Bold", "", bold},
        {"DejaVu Sans", "Book", "DejaVuSansMono", mono},  // the PostScript name wins
        {"DejaVu Sans", "Italic", "", bold},              // "Bold" sorts before "Book"
        {"DejaVu Sans", "Italic", "NoSuchFace", bold},
        {"", "Book", "DejaVuSans", ""},  // no family, no font, whatever the name
        {"DejaVu Serif", "Book", "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, RenderSettings::findFont(c.family, c.style, c.postScript))
            << c.family << "/" << c.style << "/" << c.postScript;
}

TEST_F(FontRegistryTest, ACollectionRegistersEveryFaceUnderOneFile) {
    kytest::TempDir dir;
    const std::string collection = dir.write(
        "three.ttc", kytest::makeFontCollection({kDejaVu + "DejaVuSans.ttf", kDejaVu + "DejaVuSerif-Bold.ttf",
                                                 kDejaVu + "DejaVuSansMono.ttf"}));
    ASSERT_TRUE(RenderSettings::addFont(collection));
    // The count is of files, not faces: three faces in one collection count as one.
    EXPECT_EQ(1u, RenderSettings::fontCount());
    EXPECT_EQ(collection, RenderSettings::findFont("DejaVu Serif", "Bold", ""));
    EXPECT_EQ(collection, RenderSettings::findFont("DejaVu Sans Mono", "Book", ""));
    EXPECT_EQ(collection, RenderSettings::findFont("any", "", "DejaVuSans"));
}

TEST_F(FontRegistryTest, UnreadableFilesAndFacesAreRefusedWithAWarning) {
    kytest::TempDir dir;
    // The first 100 bytes of a real font: the file exists but is too short to load, a different
    // case from the missing one.
    const std::string cut =
        dir.write("cut.ttf", kytest::fileString(kDejaVu + "DejaVuSans.ttf").substr(0, 100));
    const struct {
        std::string path;
        const char* message;
    } cases[] = {
        {dir.file("missing.ttf"), "RenderSettings: Failed to load font:"},
        {cut, "RenderSettings: Failed to load font:"},
        // FreeType opens it, but its glyphs are bitmaps that cannot scale.
        {std::string(KY_SOURCE_DIR) + "/tests/data/fonts/tiny-bitmap.bdf",
         "RenderSettings: Failed to load a font-face:"},
    };
    for (const auto& c : cases) {
        // A new capture for each case, so the count of one proves that this refusal logged its
        // message exactly once.
        kytest::LogCapture log;
        EXPECT_FALSE(RenderSettings::addFont(c.path)) << c.path;
        EXPECT_EQ(1u, log.count(c.message)) << c.path;
        EXPECT_TRUE(log.contains("[WARN]"));
    }
    // A refused file must leave no entry behind, not even the one whose file opened and whose face
    // was rejected.
    EXPECT_EQ(0u, RenderSettings::fontCount());
}

// The steps depend on their order. clearFonts keeps a default once set, so the unset state has to
// be checked before setDefaultFont is first called.
TEST_F(FontRegistryTest, TheDefaultFontFallsBackToTheFirstFileThenToDejaVuSans) {
    // Nothing registered: DejaVu Sans of the system, with a warning.
    {
        kytest::LogCapture log;
        EXPECT_EQ(FontRegistry::kFallbackFontFile, RenderSettings::defaultFont());
        EXPECT_TRUE(log.contains("RenderSettings: Font not set"));
    }
    const std::string book = kDejaVu + "DejaVuSans.ttf";
    const std::string bold = kDejaVu + "DejaVuSans-Bold.ttf";
    // Bold goes in first so that the first registered file differs from the DejaVu Sans fallback;
    // with the other order the two answers could not be told apart.
    ASSERT_TRUE(RenderSettings::addFont(bold));
    ASSERT_TRUE(RenderSettings::addFont(book));
    EXPECT_EQ(bold, RenderSettings::defaultFont());

    // A file registered before can still be made the default.
    RenderSettings::setDefaultFont(book);
    // addFont refuses a file it already holds, but setDefaultFont accepts one, and the chosen
    // default now goes before the first registered file.
    EXPECT_EQ(book, RenderSettings::defaultFont());
    // One that cannot be read leaves it.
    {
        kytest::LogCapture log;
        RenderSettings::setDefaultFont("/nonexistent/font.ttf");
        EXPECT_TRUE(log.contains("Failed to load font"));
    }
    EXPECT_EQ(book, RenderSettings::defaultFont());

    // A missing or empty font path falls back to the default, with a warning.
    EXPECT_EQ(bold, RenderSettings::fontFileOrDefault(bold));
    // The expected file is the default set above, not the first registered one, and each bad path
    // must warn once.
    for (const std::string& path : {std::string(), std::string("/nonexistent/other.ttf")}) {
        kytest::LogCapture log;
        EXPECT_EQ(book, RenderSettings::fontFileOrDefault(path));
        EXPECT_EQ(1u, log.count("[WARN]")) << path;
    }
}
