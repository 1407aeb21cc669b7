/*
 * Checks that a font file can be opened, its faces counted and their names read one at a time. A
 * reader is made from a path, and each readFace() call replaces the names the getters return, so
 * they are read straight after it. Single fonts, a collection built in a temporary directory,
 * damaged or missing files and a bitmap font are covered. The DejaVu fonts must be installed on
 * the machine.
 */
#include "Render/text/FontFaceReader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "tests/support/FontCollectionWriter.h"
#include "tests/support/TempDir.h"

using KYVideoEngine::Core::FontFaceReader;

namespace {

const std::string kDejaVu = "/usr/share/fonts/truetype/dejavu/";

// Gives an empty string when the file can't be opened.
std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST(FontFaceReader, ReadsTheNamesOfEachFace) {
    const struct {
        const char* file;
        const char* postScript;
        const char* family;
        const char* style;
    } cases[] = {
        {"DejaVuSans.ttf", "DejaVuSans", "DejaVu Sans", "Book"},
        {"DejaVuSans-Bold.ttf", "DejaVuSans-Bold", "DejaVu Sans", "Bold"},
        {"DejaVuSansMono-Oblique.ttf", "DejaVuSansMono-Oblique", "DejaVu Sans Mono", "Oblique"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        FontFaceReader reader(kDejaVu + c.file);
        ASSERT_TRUE(reader.isOpen());
        EXPECT_EQ(reader.faceCount(), 1);
        ASSERT_TRUE(reader.readFace(0));
        EXPECT_EQ(reader.postScriptName(), c.postScript);
        EXPECT_EQ(reader.familyName(), c.family);
        EXPECT_EQ(reader.styleName(), c.style);
        // The file has one face, so index 1 is out of range. The failed call also clears the names
        // left by face 0.
        EXPECT_FALSE(reader.readFace(1));
        EXPECT_EQ(reader.familyName(), "");
    }
}

TEST(FontFaceReader, CollectionsHoldSeveralFaces) {
    kytest::TempDir dir;
    const std::string collection = kytest::makeFontCollection(
        {kDejaVu + "DejaVuSans.ttf", kDejaVu + "DejaVuSerif-Bold.ttf", kDejaVu + "DejaVuSansMono.ttf"});
    ASSERT_FALSE(collection.empty());
    FontFaceReader reader(dir.write("three.ttc", collection));
    ASSERT_EQ(reader.faceCount(), 3);
    // Starts at the middle face, so a reader that ignored the index and stayed at face 0 would
    // fail here.
    ASSERT_TRUE(reader.readFace(1));
    EXPECT_EQ(reader.postScriptName(), "DejaVuSerif-Bold");
    EXPECT_EQ(reader.familyName(), "DejaVu Serif");
    EXPECT_EQ(reader.styleName(), "Bold");
    ASSERT_TRUE(reader.readFace(2));
    EXPECT_EQ(reader.postScriptName(), "DejaVuSansMono");
}

TEST(FontFaceReader, RefusesFilesThatAreNoUsableFont) {
    kytest::TempDir dir;
    const std::string font = readBytes(kDejaVu + "DejaVuSans.ttf");
    // The first file keeps only the leading third of a real font, the second was never a font, and
    // the third path is named but not written.
    for (const std::string& path : {dir.write("cut.ttf", font.substr(0, font.size() / 3)),
                                    dir.write("text.ttf", "not a font"), dir.file("missing.ttf")}) {
        SCOPED_TRACE(path);
        FontFaceReader reader(path);
        EXPECT_FALSE(reader.isOpen());
        EXPECT_EQ(reader.faceCount(), 0);
        EXPECT_FALSE(reader.readFace(0));
    }
    // FreeType opens a bitmap font, but it cannot scale.
    FontFaceReader bitmap(std::string(KY_SOURCE_DIR) + "/tests/data/fonts/tiny-bitmap.bdf");
    ASSERT_TRUE(bitmap.isOpen());
    // Refused, yet the names are filled in, unlike after an index out of range.
    EXPECT_FALSE(bitmap.readFace(0));
    EXPECT_EQ(bitmap.familyName(), "Tiny");
    EXPECT_EQ(bitmap.styleName(), "Regular");
}
