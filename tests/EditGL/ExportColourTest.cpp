// The colours of an export: a BT.709 1080p clip with a title over it comes
// out tagged with the matrix it was converted by, its pictures as the source
// reads, and the title in the colour it was given, as a player decodes the
// file by its tags.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Render/Edit/KYZUTextTrack.h"
#include "Render/Edit/KYZUTrackGroup.h"
#include "tests/EditGL/EditTestProject.h"
#include "tests/EditGL/ExportTestProject.h"
#include "tests/support/CommandOutput.h"
#include "tests/support/GLTestEnvironment.h"
#include "tests/support/MediaTestFrames.h"
#include "tests/support/RgbaImage.h"
#include "tests/support/TempDir.h"

using namespace KYEdit;
using kytest::RgbaImage;

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// The picture's top rows, above where the title sits.
std::vector<uint8_t> topBand(const RgbaImage& picture, int rows) {
    return std::vector<uint8_t>(
        picture.pixels().begin(),
        picture.pixels().begin() + static_cast<ptrdiff_t>(rows) * picture.width() * 4);
}

}  // namespace

TEST(ExportColour, AnHdClipWithATitleKeepsItsColoursAndIsTaggedBt709) {
    if (!kytest::GLTestEnvironment::context()) GTEST_SKIP() << "no GL context";
    const std::string source = kytest::fixture("export_bt709_1080p.mp4");
    kytest::ExportTestProject project(kWidth, kHeight, false);
    project.manager().setDuration(0.4);
    ASSERT_NE(project.addMediaTrack(source), nullptr);
    // A title of full blocks, large enough that its middle is one colour.
    KYZU_ERROR_CODE error = KYZU_ERROR_INVALID_ARGUMENT;
    KYZUTextTrack* title = project.manager().createTextTrack(0.4, &error);
    ASSERT_NE(title, nullptr);
    title->setFontFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    title->setFontSize(300.0f);
    title->setContent("\u2588\u2588\u2588");
    const KYZUColor set{0.2f, 0.4f, 0.8f, 1.0f};
    title->setFillColor(set);
    project.manager().addGroupAtIndex(-1)->addTrackById(title->uuid(), 0.0);

    kytest::TempDir folder;
    const std::string path = folder.file("titled.mp4");
    ASSERT_TRUE(project.manager().exportVideo(path, 0.25f));

    EXPECT_EQ(
        kytest::commandOutput("ffprobe -v error -select_streams v:0 -show_entries "
                              "stream=color_range,color_space,color_transfer,color_primaries -of csv=p=0 " +
                              kytest::shellQuote(path)),
        "tv,bt709,bt709,bt709\n");

    // As a player decodes both files by their tags: the clip's pictures
    // around the title as the source's, the title in the colour set.
    for (int frame : {0, 9}) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        const std::string pick =
            " -vf " + kytest::shellQuote("select=eq(n\\," + std::to_string(frame) + ")") + " -vsync 0";
        const RgbaImage exported =
            RgbaImage::fromFFmpeg("-i " + kytest::shellQuote(path) + pick, kWidth, kHeight);
        const RgbaImage original =
            RgbaImage::fromFFmpeg("-i " + kytest::shellQuote(source) + pick, kWidth, kHeight);
        ASSERT_FALSE(exported.empty());
        ASSERT_FALSE(original.empty());
        EXPECT_GE(kytest::psnrRgb(topBand(exported, 300), topBand(original, 300)), 30.0);
        const uint8_t* middle = exported.at(kWidth / 2, kHeight / 2);
        EXPECT_NEAR(middle[0], 0.2 * 255, 2.0);
        EXPECT_NEAR(middle[1], 0.4 * 255, 2.0);
        EXPECT_NEAR(middle[2], 0.8 * 255, 2.0);
    }
}
