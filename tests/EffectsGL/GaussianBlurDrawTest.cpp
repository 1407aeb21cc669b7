// The Gaussian blur drawn through EGL: both passes against a CPU model, the
// single pass without taps, the silhouette, the preview scale and the GL
// objects it keeps from frame to frame.
#include <gtest/gtest.h>

#include "Render/Core/TimeUnit.h"
#include "Render/Effects/GaussianBlurEffect.h"
#include "Render/GL/GLRenderDestination.h"
#include "Render/Graph/RenderManager.h"
#include "Render/Media/RenderSettings.h"
#include "tests/support/EffectFixture.h"
#include "tests/support/GLCallCounter.h"
#include "tests/support/GLTestEnvironment.h"
#include "tests/support/GaussianReference.h"

using namespace KYVideoEngine::Core;

namespace {

// Renders GaussianBlurEffect and SilhouetteBlur into small pictures and compares the pixels with a
// CPU reference, then looks at what the effect holds between frames. The tests set radius and
// colour first and render next, because the program counts and the pass destination are read after
// a draw. Most pictures come from one shared source with a sharp colour and alpha edge. Without a
// GL context each test is skipped in SetUp.
class GaussianBlurDraw : public ::testing::Test {
protected:
    void SetUp() override {
        if (!kytest::GLTestEnvironment::context()) GTEST_SKIP() << "no GL context";
    }

    // Opaque red left of x = 20, half-opaque blue right of it, up to y = 24;
    // transparent below, far beyond any tap.
    static kytest::RgbaImage edgePicture() {
        return kytest::makePicture(48, 48, [](int x, int y) {
            if (y >= 24) return kytest::Rgba{0, 0, 0, 0};
            return x < 20 ? kytest::Rgba{255, 0, 0, 255} : kytest::Rgba{0, 0, 255, 128};
        });
    }
};

TEST_F(GaussianBlurDraw, BothPassesMatchACpuModelAndTransparencyStaysExact) {
    kytest::EffectFixture fixture(48, 48);
    kytest::FixtureLayer* layer = fixture.addLayer("owner", 48, 48);
    const kytest::RgbaImage picture = edgePicture();
    for (bool bottomUp : {false, true}) {
        GaussianBlurEffect effect(layer);
        effect.setRadius(5);
        // The reference below is given the same 12, so this stops the test early if the effect's
        // reach differs from the model's.
        ASSERT_EQ(effect.sampleRadius(), 12);
        const kytest::RgbaImage out = fixture.render(effect, fixture.texture(picture, bottomUp, true));
        EXPECT_TRUE(kytest::picturesNear(out, kytest::gaussianReference(picture, 12, 5.0f), 2))
            << (bottomUp ? "bottom-up" : "top-down");
        // 13 rows below the content nothing reaches: exactly transparent.
        for (int x : {0, 20, 47}) EXPECT_EQ(kytest::pixelOf(out, x, 40), (kytest::Rgba{0, 0, 0, 0})) << x;
    }
}

TEST_F(GaussianBlurDraw, ASilhouetteIsTheColourWithTheBlurredAlpha) {
    kytest::EffectFixture fixture(48, 48);
    kytest::FixtureLayer* layer = fixture.addLayer("owner", 48, 48);
    const kytest::RgbaImage picture = edgePicture();
    GaussianBlurEffect effect(layer);
    effect.setRadius(5);
    effect.setColor(Color(1, 0, 0, 1));
    const kytest::RgbaImage out = fixture.render(effect, fixture.texture(picture, false, true));
    EXPECT_TRUE(kytest::picturesNear(
        out, kytest::gaussianReference(picture, 12, 5.0f, kytest::Colour{1, 0, 0, 1}), 2));
    // The input is blue here, so red 255 and blue 0 show that the set colour replaces it. Red is
    // full although alpha is only about half: the colour is read back without being scaled by
    // alpha.
    EXPECT_EQ(kytest::pixelOf(out, 30, 10)[0], 255);
    EXPECT_EQ(kytest::pixelOf(out, 30, 10)[2], 0);
}

TEST_F(GaussianBlurDraw, BelowHalfAPixelOnePassDrawsTheInputOrItsSilhouette) {
    kytest::EffectFixture fixture(48, 48);
    kytest::FixtureLayer* layer = fixture.addLayer("owner", 48, 48);
    const kytest::RgbaImage picture = edgePicture();
    GaussianBlurEffect effect(layer);
    effect.setRadius(0.4f);
    // radius() reports the rounded value, so 0.4 reads as 0, and with a sample radius of 0 the
    // picture must come out unchanged to the last bit.
    EXPECT_FLOAT_EQ(effect.radius(), 0);
    EXPECT_EQ(effect.sampleRadius(), 0);
    EXPECT_TRUE(kytest::picturesNear(fixture.render(effect, fixture.texture(picture)), picture, 0));
    EXPECT_EQ(effect.passDestination(), nullptr) << "one pass, straight into the output";
    effect.setColor(Color(0, 1, 0, 1));
    // With no blur the silhouette keeps each pixel's own alpha: the half-opaque blue at 128
    // becomes green at 128.
    const kytest::RgbaImage silhouette = kytest::mapPicture(picture, [](kytest::Colour c) {
        return kytest::Colour{0, 1, 0, c.a};
    });
    EXPECT_TRUE(kytest::picturesNear(fixture.render(effect, fixture.texture(picture)), silhouette, 0));
}

TEST_F(GaussianBlurDraw, ThePreviewScaleComesBeforeRoundingAndARepeatBuildsNothing) {
    kytest::EffectFixture fixture(48, 48);
    fixture.root().renderSettings()->setPreviewScale(50);
    kytest::FixtureLayer* layer = fixture.addLayer("owner", 48, 48);
    GaussianBlurEffect effect(layer);
    effect.setRadius(5);
    EXPECT_FLOAT_EQ(effect.radius(), 3) << "2.5 goes to 3";
    EXPECT_EQ(effect.sampleRadius(), 8);
    const GLTexture input = fixture.texture(edgePicture(), false, true);
    const kytest::RgbaImage out = fixture.render(effect, input);
    EXPECT_EQ(out.width(), 24) << "the output is at the preview scale";
    EXPECT_EQ(effect.programBuilds(), 1u);
    // Setting the value already in use must not cost a new program. Radius 12 becomes 6 at half
    // scale, which differs from 3, so the next render builds the second one.
    effect.setRadius(5);
    fixture.render(effect, input, 1);
    EXPECT_EQ(effect.programBuilds(), 1u);
    effect.setRadius(12);
    fixture.render(effect, input, 2);
    EXPECT_EQ(effect.programBuilds(), 2u);
    // Two calls with the same colour before one render lead to one build, the third in all.
    effect.setColor(Color(1, 1, 1, 1));
    effect.setColor(Color(1, 1, 1, 1));
    fixture.render(effect, input, 3);
    EXPECT_EQ(effect.programBuilds(), 3u);
}

TEST_F(GaussianBlurDraw, AfterTheFirstFramesNoGLObjectIsMadeAndAResizeMakesOnePassTarget) {
    kytest::EffectFixture fixture(48, 48);
    kytest::FixtureLayer* layer = fixture.addLayer("owner", 48, 48);
    GaussianBlurEffect effect(layer);
    effect.setRadius(3);
    const GLTexture input = fixture.texture(edgePicture(), false, true);
    // This first frame makes the program, the pass destination and whatever else is kept, so the
    // counter below sees only what later frames would add.
    fixture.render(effect, input, 0);
    GLRenderDestination* pass = effect.passDestination();
    ASSERT_NE(pass, nullptr);
    {
        // Without reading back, which makes a framebuffer of the test's own.
        kytest::GLCallCounter counter;
        for (int64_t frame = 1; frame < 8; ++frame) effect.render(input, TimeUnit(frame, 25.0));
        for (int kind = 0; kind < kytest::GLCallCounter::kKindCount; ++kind)
            EXPECT_EQ(counter.created(kytest::GLCallCounter::Kind(kind)), 0u) << kind;
        EXPECT_EQ(counter.links(), 0u);
    }
    // The same pointer after seven more frames shows that the pass destination was kept, not
    // replaced.
    EXPECT_EQ(effect.passDestination(), pass);
    // The layer's content size sets the size of the output and of the pass destination, so a kept
    // destination of 48 pixels no longer fits and the next render has to provide one of 40.
    layer->setContentSize(40, 40);
    fixture.render(effect, input, 9);
    ASSERT_NE(effect.passDestination(), nullptr);
    EXPECT_EQ(effect.passDestination()->width(), 40);
    effect.release();
    EXPECT_EQ(effect.passDestination(), nullptr);
    EXPECT_EQ(effect.shader(), nullptr);
    // A released effect can still be used: the next render brings back its shader and draws at the
    // current size.
    EXPECT_EQ(fixture.render(effect, input, 10).width(), 40);
    EXPECT_NE(effect.shader(), nullptr);
}

TEST_F(GaussianBlurDraw, AStandaloneBlurDrawsAtItsOwnSize) {
    kytest::EffectFixture fixture(48, 48);
    // The blur is created from the render manager with no layer to take a size from, so width and
    // height are set on it before drawing. The caller owns the returned pointer.
    std::unique_ptr<SilhouetteBlur> blur(SilhouetteBlur::create(&fixture.root()));
    blur->setWidth(32);
    blur->setHeight(16);
    blur->appendRadius(2);
    blur->setColor(Color(0, 0, 1, 1));
    const kytest::RgbaImage picture = kytest::solidPicture(32, 16, {255, 255, 255, 255});
    const kytest::RgbaImage out = fixture.render(*blur, fixture.texture(picture, false, true));
    EXPECT_EQ(out.width(), 32);
    EXPECT_EQ(out.height(), 16);
    // The whole picture stays opaque up to its border, which holds only if taps beyond the border
    // do not bring in transparency.
    EXPECT_TRUE(kytest::picturesNear(out, kytest::solidPicture(32, 16, {0, 0, 255, 255}), 1));
    EXPECT_EQ(blur->matchName(), "ZU_Gaussian_Blur");
}

}  // namespace
