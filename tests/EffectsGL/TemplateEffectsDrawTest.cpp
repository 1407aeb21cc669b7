// The effects that template code makes, drawn through a root: the camera
// templates' chroma key and face beauty and the blurred copy behind fitted
// media.
#include <gtest/gtest.h>

#include <cstdlib>

#include "Render/Core/TimeUnit.h"
#include "Render/Effects/GaussianBlurEffect.h"
#include "Render/GL/GLRenderDestination.h"
#include "Render/Graph/LayerGroupType.h"
#include "Render/Graph/RenderAVLayer.h"
#include "Render/Graph/RenderManager.h"
#include "Render/Template/BlurredFill.h"
#include "Render/Template/CameraTemplateManager.h"
#include "Render/Template/Config.h"
#include "tests/support/DrawTestRoot.h"
#include "tests/support/EffectFixture.h"
#include "tests/support/FakeCamera.h"
#include "tests/support/GLTestEnvironment.h"
#include "tests/support/GaussianReference.h"
#include "tests/support/PlayerTemplates.h"
#include "tests/support/TexturePicture.h"

using namespace KYVideoEngine::Core;
using kytest::Rgba;
using kytest::rgbaNear;

namespace {

// Checks effects that template code attaches to layers, by rendering and reading pixels back. The
// two camera cases switch an effect on and off through the camera manager between frames; each
// switch has to show in the next frame, and the last frame has to look like the first. The blur
// case makes the copy layer with its helper, finds the effect on it and compares the effect's
// output with a reference computed from the same picture. Each test sets up its own root and
// layers.
class TemplateEffectsDraw : public ::testing::Test {
protected:
    void SetUp() override {
        if (!kytest::GLTestEnvironment::context()) GTEST_SKIP() << "no GL context";
    }
};

TEST_F(TemplateEffectsDraw, AGreenCameraFrameIsKeyedInItsSlot) {
    // Locals are destroyed in reverse order, so the manager goes before the camera, the root and
    // the templates, to which it was given pointers.
    kytest::PlayerTemplates templates;
    kytest::DrawTestRoot draw{320, 180};
    kytest::FakeCamera camera(16, 9, Rgba{0, 255, 0, 255});
    CameraTemplateManager cameras(&draw.root());
    cameras.setCameraProvider(&camera, true);
    // The inner layer's anchor (80, 45) is placed at (160, 90), so the 160 by 90 slot covers x 80
    // to 239 and y 45 to 134, and the pixel read below is at its centre. The camera's 16 by 9
    // picture has the slot's proportions.
    const std::string json = R"({"type": 256, "version": "2.0.0", "fps": 25, "main": "main", "comps": [
        {"name": "main", "size": [320, 180], "duration": 50, "layers": [{"type": 4097, "uuid": "inner",
         "source": "inner", "range": [0, 0, 50], "transform": {"a": [80, 45], "p": [160, 90]}}]},
        {"name": "slotcomp", "size": [160, 90], "duration": 50, "layers": [{"type": 1, "uuid": "slot",
         "source": "cam", "range": [0, 0, 50], "transform": {"a": [0, 0], "p": [0, 0]}}]}],
        "assets": [{"type": 4, "key": "cam", "name": "#00FF00", "size": [16, 9]},
                   {"type": 3, "key": "inner", "name": "slotcomp"}],
        "camera": {"camera_Key": "cam", "filling": 2}})";
    Config& frame = templates.load(json);
    ASSERT_TRUE(cameras.setTemplate(&frame, nullptr));
    cameras.update();
    draw.renderFrame(0);
    EXPECT_TRUE(rgbaNear(draw.pixel(160, 90), {0, 255, 0, 255})) << "the camera inside the slot";
    // The switch takes effect with the next rendered frame; no further update() is called.
    cameras.enableChromaKey();
    draw.renderFrame(1);
    // Alpha alone is compared: a keyed pixel has to be transparent, whatever colour is left in it.
    EXPECT_EQ(draw.pixel(160, 90)[3], 0) << "keyed";
    cameras.disableChromaKey();
    draw.renderFrame(2);
    EXPECT_TRUE(rgbaNear(draw.pixel(160, 90), {0, 255, 0, 255}));
}

TEST_F(TemplateEffectsDraw, TheBlurredCopyBehindFittedMediaIsARadius20Gaussian) {
    kytest::EffectFixture fixture(96, 54);
    const kytest::RgbaImage picture = kytest::makePicture(96, 54, [](int x, int y) {
        const bool box = x >= 30 && x < 60 && y >= 15 && y < 40;
        return box ? Rgba{255, 255, 255, 255} : Rgba{0, 0, 120, 255};
    });
    kytest::FixtureLayer* layer = fixture.addPictureLayer("media", picture, false, true);
    RenderAVLayer* copy = makeBlurredCopy(&fixture.root(), layer, 1.0f);
    ASSERT_NE(copy, nullptr);
    // The cast gives null both when the copy has no such effect and when it is of another class,
    // so one check covers the two.
    auto* blur = dynamic_cast<GaussianBlurEffect*>(copy->findEffect("ZU_Gaussian_Blur"));
    ASSERT_NE(blur, nullptr);
    fixture.root().setCurrentTime(TimeUnit(int64_t{0}, 25.0));
    // The effect's output is read after a rendered frame, since it is the drawing that fills it.
    fixture.root().renderFrame(GLTexture());
    ASSERT_NE(blur->destination(), nullptr);
    // Reading the effect's own output keeps the media in front of the copy out of the comparison.
    // Its width of 96 is the picture's, so the two can be compared pixel for pixel.
    GLRenderDestination* out = blur->destination();
    ASSERT_EQ(out->width(), 96);
    const kytest::RgbaImage blurred =
        kytest::texturePicture(out->texture(false), out->width(), out->height());
    EXPECT_EQ(blur->sampleRadius(), 36);
    // The reference gets the same sample radius of 36 as the effect, so both cut the curve off at
    // the same distance.
    EXPECT_TRUE(kytest::picturesNear(blurred, kytest::gaussianReference(picture, 36, 20.0f), 2));
}

TEST_F(TemplateEffectsDraw, TheCamerasFaceBeautyLayerSmoothsSkin) {
    kytest::DrawTestRoot draw{32, 32};
    std::vector<uint8_t> rows(32 * 32 * 4);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            // A checkerboard of single pixels: red alternates between 204 and 179, so horizontal
            // neighbours differ by 25.
            const bool bright = (x + y) % 2 == 0;
            const uint8_t pixel[4] = {uint8_t(bright ? 204 : 179), uint8_t(bright ? 96 : 84),
                                      uint8_t(bright ? 82 : 71), 255};
            std::copy(pixel, pixel + 4, rows.begin() + (y * 32 + x) * 4);
        }
    }
    // A picture where the camera's picture lies, under the face beauty.
    draw.picture("skin", 32, 32, rows);
    auto* feed = new RenderAVLayer(&draw.root());
    feed->setInPoint(TimeUnit(int64_t{0}, 25.0));
    feed->setDuration(TimeUnit(int64_t{50}, 25.0));
    feed->setSourceKey("skin", true);
    draw.root().addLayer(feed, false, LayerGroupType::CameraFeed);
    // The mean red difference over 16 * 16 = 256 neighbouring pairs, about 25 for the untouched
    // picture. The window stays away from the picture's edges, where a filter has fewer
    // neighbours.
    const auto contrast = [&draw] {
        int sum = 0;
        for (int y = 8; y < 24; ++y) {
            for (int x = 8; x < 24; ++x)
                sum += std::abs(int(draw.pixel(x, y)[0]) - int(draw.pixel(x + 1, y)[0]));
        }
        return sum / 256.0;
    };
    draw.renderFrame(0);
    // Stored before the next renderFrame, because the lambda reads the pixels of the frame drawn
    // last.
    const double sharp = contrast();
    EXPECT_GT(sharp, 20.0);
    CameraTemplateManager cameras(&draw.root());
    cameras.enableFaceTouch();
    ASSERT_NE(cameras.faceTouchEffect(), nullptr);
    draw.renderFrame(1);
    // The checkerboard's contrast of about 25 has to fall below about 12.5.
    EXPECT_LT(contrast(), sharp / 2) << "smoothed";
    cameras.disableFaceTouch();
    draw.renderFrame(2);
    EXPECT_NEAR(contrast(), sharp, 0.5);
}

}  // namespace
