// Stickers, filters and camera templates drawn by a root through EGL: where
// their pictures land, and that hidden or removed ones leave nothing.
#include <gtest/gtest.h>

#include "Render/Graph/RenderManager.h"
#include "Render/Template/CameraTemplateManager.h"
#include "Render/Template/Config.h"
#include "Render/Template/FilterManager.h"
#include "Render/Template/StickerManager.h"
#include "tests/support/DrawTestRoot.h"
#include "tests/support/FakeCamera.h"
#include "tests/support/GLTestEnvironment.h"
#include "tests/support/PlayerTemplates.h"

using namespace KYVideoEngine::Core;
using kytest::Rgba;
using kytest::rgbaNear;

namespace {

constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kBlue{0, 0, 255, 255};
constexpr Rgba kClear{0, 0, 0, 0};

// The colour is the name of a type 4 asset, which a single layer shows for all 50 frames. The
// extra text adds members to the generated JSON, so a non-empty one starts with a comma.
std::string solidTemplate(int type, int w, int h, const char* colour, const std::string& extra = {}) {
    const std::string asset = R"({"type": 4, "key": "fill", "name": ")" + std::string(colour) +
                              R"(", "size": [)" + std::to_string(w) + ", " + std::to_string(h) + "]}";
    return kytest::oneCompTemplate(type, w, h, 50,
                                   R"({"type": 1, "uuid": "fill", "source": "fill", "range": [0, 0, 50]})",
                                   asset, extra);
}

// The members are built before SetUp runs, so they exist even when a test is skipped. The
// templates are declared first and so outlive the root that draws them.
class PlayerLayersDraw : public ::testing::Test {
protected:
    void SetUp() override {
        if (!kytest::GLTestEnvironment::context()) GTEST_SKIP() << "no GL context";
    }

    kytest::PlayerTemplates templates;
    kytest::DrawTestRoot draw{320, 180};
};

TEST_F(PlayerLayersDraw, AVisibleStickerCoversItsPlaceOnly) {
    StickerManager stickers(&draw.root());
    // The 40 x 20 sticker has its top left corner at (100, 50) and covers x 100 to 139 and y 50 to
    // 69. The points checked below lie one or two pixels to either side of two opposite corners.
    Config& red = templates.load(
        solidTemplate(128, 40, 20, "#FF0000", R"(, "sticker": {"anchor": 1, "position": [100.0, 50.0]})"));
    const std::string name = stickers.addSticker(&red, 0, false);
    ASSERT_FALSE(name.empty());
    draw.renderFrame(0);
    EXPECT_TRUE(rgbaNear(draw.pixel(110, 55), kClear)) << "hidden until shown";

    stickers.setStickerVisible(name, true);
    draw.renderFrame(1);
    EXPECT_TRUE(rgbaNear(draw.pixel(101, 51), kRed));
    EXPECT_TRUE(rgbaNear(draw.pixel(138, 68), kRed));
    EXPECT_TRUE(rgbaNear(draw.pixel(99, 49), kClear));
    EXPECT_TRUE(rgbaNear(draw.pixel(141, 71), kClear));

    // Removal has two steps: the sticker vanishes from the next frame at once, and processRemovals
    // then works off what is pending. The second draw makes sure that this pass does not bring the
    // picture back.
    stickers.removeSticker(name);
    draw.renderFrame(2);
    EXPECT_TRUE(rgbaNear(draw.pixel(110, 55), kClear)) << "gone at once";
    stickers.processRemovals(false);
    draw.renderFrame(3);
    EXPECT_TRUE(rgbaNear(draw.pixel(110, 55), kClear));
}

TEST_F(PlayerLayersDraw, AFilterStretchesOverTheWholeOutputAndLoops) {
    FilterManager filters(&draw.root());
    // The 32 x 18 picture has to grow tenfold to reach the far corner at (319, 179). Frame 49 is
    // the last of its 50 frames, and frame 120 falls into the third round, at 120 - 2 * 50 = 20.
    Config& blue = templates.load(solidTemplate(4, 32, 18, "#0000FF"));
    const std::string name = filters.addFilter(&blue, 0, 0);
    ASSERT_FALSE(name.empty());
    for (int64_t frame : {0, 49, 120}) {
        draw.renderFrame(frame);
        EXPECT_TRUE(rgbaNear(draw.pixel(0, 0), kBlue)) << frame;
        EXPECT_TRUE(rgbaNear(draw.pixel(319, 179), kBlue)) << frame << ": past the filter's own 50 frames";
    }
    // Half of the 320 pixel width puts the edge at x = 160: column 150 is empty and column 170
    // still shows the filter.
    filters.setFilterSlide(name, 0, 0.5f);
    draw.renderFrame(1);
    EXPECT_TRUE(rgbaNear(draw.pixel(150, 90), kClear));
    EXPECT_TRUE(rgbaNear(draw.pixel(170, 90), kBlue));
    filters.removeFilter(name);
    filters.clear(false);
    draw.renderFrame(2);
    EXPECT_TRUE(rgbaNear(draw.pixel(170, 90), kClear));
}

TEST_F(PlayerLayersDraw, TheCameraPreviewCoversTheRootAndATemplateShowsItInItsSlot) {
    kytest::FakeCamera camera(16, 9, kRed);
    CameraTemplateManager cameras(&draw.root());
    cameras.setCameraProvider(&camera, true);
    draw.renderFrame(0);
    EXPECT_TRUE(rgbaNear(draw.pixel(0, 0), kRed));
    EXPECT_TRUE(rgbaNear(draw.pixel(319, 179), kRed));

    // A 320 x 180 template whose 160 x 90 slot in its centre shows the
    // camera, fitted inside it (filling 2).
    const std::string layers =
        R"({"type": 1, "uuid": "slot", "source": "cam", "range": [0, 0, 50], "transform": {"a": [0, 0], "p": [0, 0]}})";
    // The inner layer's anchor (80, 45) is the centre of the 160 x 90 slot and is placed at (160,
    // 90), so the slot spans x 80 to 240 and y 45 to 135. The "cam" asset is green, so red in the
    // slot can be told from the asset's own colour.
    const std::string json = R"({"type": 256, "version": "2.0.0", "fps": 25, "main": "main", "comps": [
        {"name": "main", "size": [320, 180], "duration": 50, "layers": [{"type": 4097, "uuid": "inner", "source": "inner",
         "range": [0, 0, 50], "transform": {"a": [80, 45], "p": [160, 90]}}]},
        {"name": "slotcomp", "size": [160, 90], "duration": 50, "layers": [)" +
                             layers + R"(]}],
        "assets": [{"type": 4, "key": "cam", "name": "#00FF00", "size": [16, 9]},
                   {"type": 3, "key": "inner", "name": "slotcomp"}],
        "camera": {"camera_Key": "cam", "filling": 2}})";
    Config& frame = templates.load(json);
    ASSERT_TRUE(cameras.setTemplate(&frame, nullptr));
    cameras.update();
    draw.renderFrame(1);
    // The centre lies in the slot. The point (10, 10) lies outside it, where the full-size preview
    // would still show red if it were drawn.
    EXPECT_TRUE(rgbaNear(draw.pixel(160, 90), kRed)) << "the camera inside the slot";
    EXPECT_TRUE(rgbaNear(draw.pixel(10, 10), kClear)) << "the preview is hidden while the template shows";
}

}  // namespace
