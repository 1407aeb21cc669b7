// The floor reflection and the directional blur drawn on llvmpipe.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Render/Effects/DirectionalBlurEffect.h"
#include "Render/Effects/Reflect.h"
#include "Render/GL/GLRenderDestination.h"
#include "Render/GL/OpenGLSuite.h"
#include "tests/support/EffectFixture.h"
#include "tests/support/GLTestEnvironment.h"
#include "tests/support/ParsedJson.h"

using namespace KYVideoEngine::Core;

namespace {

// Draws a floor reflection and a directional blur through the shared fixture and checks the
// resulting pixels against values worked out from the effect entries. Most draws go through one
// helper that makes a new layer, effect and texture, so the effect keeps nothing from one picture
// to the next. The test of the blur destinations builds its effects itself, because it needs one
// effect that outlives a change of its layer's size. The entries are plain arrays read by
// position, so a value's place decides what it sets.
class ReflectBlurDraw : public ::testing::Test {
protected:
    // A skip in SetUp keeps the test body from running, so the bodies can draw without asking for
    // a context themselves.
    void SetUp() override {
        if (!kytest::GLTestEnvironment::context()) GTEST_SKIP() << "no GL context";
    }

    // The counter gives each layer of a test its own name, so several draws on the one fixture do
    // not share an owner.
    kytest::FixtureLayer* layer(int w, int h) {
        return mFixture.addLayer("owner-" + std::to_string(mLayers++), w, h);
    }

    // The layer takes the picture's size, so positions in the entry count in the picture's pixels.
    // The effect ends with the call; only the image outlives it.
    template <class Effect>
    kytest::RgbaImage drawn(const std::string& entry, const kytest::RgbaImage& picture,
                            bool bottomUp = false) {
        Effect effect(layer(picture.width(), picture.height()));
        effect.load(kytest::parseJson(entry), nullptr);
        return mFixture.render(effect, mFixture.texture(picture, bottomUp));
    }

    kytest::EffectFixture mFixture{64, 64};
    int mLayers = 0;
};

// Top half red, bottom half blue, opaque.
kytest::RgbaImage halves() {
    // The colours change at y = 8, where middleFloor puts its floor, so a mirrored red row always
    // lands on a blue one and the two can be told apart.
    return kytest::makePicture(16, 16, [](int, int y) {
        return y < 8 ? kytest::Rgba{255, 0, 0, 255} : kytest::Rgba{0, 0, 255, 255};
    });
}

// A floor across the middle of the 16 by 16 picture, in the given style.
std::string middleFloor(int blendStyle, float opacity = 100, const char* tint = "1,1,1,1") {
    // The tint fills four places, so it must hold four numbers or the opacity, blur and style
    // behind it shift. The blur amount is 0, which keeps the mirrored rows sharp.
    return std::string(R"({"data":[0,8,0,100,0.5,0,)") + tint + "," + std::to_string(opacity) + ",1,0,0,0," +
           std::to_string(blendStyle) + "]}";
}

TEST_F(ReflectBlurDraw, BlendStylesPutTheContentOverTheReflection) {
    // The expected pixels are the same for both row orders of the input texture.
    for (bool bottomUp : {false, true}) {
        // Style 3 gives the reflection without the content, and serves below as the reference for
        // style 1.
        const kytest::RgbaImage alone = drawn<Reflect>(middleFloor(3), halves(), bottomUp);
        ASSERT_EQ(alone.width(), 16);
        ASSERT_EQ(alone.height(), 16);
        for (int y = 0; y < 8; ++y) EXPECT_EQ(kytest::pixelOf(alone, 5, y)[3], 0) << y;
        // The mirrored top half fades from the floor to the maximum distance.
        for (int y = 8; y < 16; ++y) {
            // Taken at the pixel's centre: row 8 gives 1 - 0.5/8 = 0.9375, an alpha of about 239,
            // and row 15 gives 0.0625, about 16.
            const float alpha = 1.0f - (static_cast<float>(y) + 0.5f - 8.0f) / 8.0f;
            const kytest::Rgba p = kytest::pixelOf(alone, 5, y);
            EXPECT_NEAR(p[3], alpha * 255.0f, 2.0f) << y;
            // Red stays at 255 while alpha falls, so the colour is not multiplied by alpha.
            EXPECT_EQ(p[0], 255) << y;
            EXPECT_EQ(p[2], 0) << y;
        }

        const kytest::RgbaImage cut = drawn<Reflect>(middleFloor(1), halves(), bottomUp);
        const kytest::RgbaImage over = drawn<Reflect>(middleFloor(2), halves(), bottomUp);
        for (int y = 0; y < 16; ++y) {
            // Style 1 cuts the content at the floor; style 2 lays all of it over.
            EXPECT_TRUE(kytest::rgbaNear(kytest::pixelOf(cut, 5, y), y < 8 ? kytest::pixelOf(halves(), 5, y)
                                                                           : kytest::pixelOf(alone, 5, y)))
                << y;
            // The content is opaque over its whole height, so it hides the reflection completely.
            EXPECT_TRUE(kytest::rgbaNear(kytest::pixelOf(over, 5, y), kytest::pixelOf(halves(), 5, y))) << y;
        }
    }
}

TEST_F(ReflectBlurDraw, OpacityAndTintShadeTheReflection) {
    const kytest::RgbaImage full = drawn<Reflect>(middleFloor(3), halves());
    const kytest::RgbaImage half = drawn<Reflect>(middleFloor(3, 50), halves());
    for (int y = 8; y < 14; ++y) {
        // Row 8 has an alpha of about 239 at full opacity, so about 119.5 is expected at half;
        // dividing by 2.0 keeps that fraction.
        EXPECT_NEAR(kytest::pixelOf(half, 3, y)[3], kytest::pixelOf(full, 3, y)[3] / 2.0, 1.5) << y;
    }
    // On white the reflection's colour is the tint itself, and row 9 lies just below the floor.
    const kytest::RgbaImage white = kytest::solidPicture(16, 16, {255, 255, 255, 255});
    const kytest::RgbaImage red = drawn<Reflect>(middleFloor(3, 100, "1,0,0,1"), white);
    const kytest::Rgba p = kytest::pixelOf(red, 7, 9);
    EXPECT_EQ(p[0], 255);
    EXPECT_EQ(p[1], 0);
    EXPECT_EQ(p[2], 0);
}

TEST_F(ReflectBlurDraw, BlurDestinationsFollowTheOutputSize) {
    kytest::FixtureLayer* owner = layer(16, 16);
    Reflect effect(owner);
    // Floor under the content, blur type 2, amount 20.
    effect.load(kytest::parseJson(R"({"data":[0,16,0,100,0.5,0,1,1,1,1,100,2,20,10,0.5,1]})"), nullptr);
    const GLTexture input = mFixture.texture(halves());
    owner->bounds().reset();
    const kytest::RgbaImage out = mFixture.render(effect, input);
    ASSERT_NE(effect.destination(), nullptr);
    ASSERT_NE(effect.blurDestination(), nullptr);
    ASSERT_NE(effect.blurDestination2(), nullptr);
    // Sizes are compared with the effect's own destination instead of fixed numbers, so the check
    // holds whatever size the reflection takes.
    EXPECT_EQ(effect.blurDestination()->width(), effect.destination()->width());
    EXPECT_EQ(effect.blurDestination2()->height(), effect.destination()->height());
    // The blurred reflection keeps the picture's colours; outside it stays
    // transparent.
    EXPECT_EQ(out.width(), effect.destination()->width());
    // With the floor at y = 16 the blue bottom half is mirrored first, hence the high blue value
    // just below the middle.
    const kytest::Rgba mirror = kytest::pixelOf(out, out.width() / 2, out.height() / 2 + 2);
    EXPECT_GT(mirror[3], 0);
    EXPECT_GT(mirror[2], 200);
    // GL keeps an error flag until it is read, so this one call also catches errors from the
    // earlier passes.
    EXPECT_EQ(openGLSuite()->glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // Width grows by 8 and height by 4, so a destination that kept its old size, or swapped the
    // two, would not match.
    owner->setContentSize(24, 20);
    mFixture.render(effect, input);
    EXPECT_EQ(effect.blurDestination()->width(), effect.destination()->width());
    EXPECT_EQ(effect.blurDestination()->height(), effect.destination()->height());
    EXPECT_EQ(effect.blurDestination2()->width(), effect.destination()->width());
    EXPECT_EQ(effect.blurDestination2()->height(), effect.destination()->height());

    // Without an active blur no blur destination is made.
    Reflect plain(owner);
    // Blur type 2 is still set, but an amount of 0.01 counts as no blur. It takes a new effect to
    // show this, since the first one already holds its destinations.
    plain.load(kytest::parseJson(R"({"data":[0,16,0,100,0.5,0,1,1,1,1,100,2,0.01,10,0.5,1]})"), nullptr);
    owner->bounds().reset();
    mFixture.render(plain, input);
    EXPECT_EQ(plain.blurDestination(), nullptr);
}

// Opaque black with one white column at x = 16.
kytest::RgbaImage column() {
    return kytest::makePicture(32, 32, [](int x, int) {
        const uint8_t v = x == 16 ? 255 : 0;
        return kytest::Rgba{v, v, v, 255};
    });
}

TEST_F(ReflectBlurDraw, DirectionNinetyBlursAlongTheRows) {
    // A length of 8 adds 8 pixels on each side: 32 + 2 * 8 = 48, and x = 16 moves to 24.
    const kytest::RgbaImage across = drawn<DirectionalBlurEffect>(R"({"data":[90,8]})", column());
    ASSERT_EQ(across.width(), 48);
    ASSERT_EQ(across.height(), 48);
    // The column lands at x = 24 and spreads along the row.
    const int y = 24;
    // The white is shared out among its neighbours, so the column's own pixel darkens while those
    // two pixels away brighten.
    EXPECT_LT(kytest::pixelOf(across, 24, y)[0], 100);
    EXPECT_GT(kytest::pixelOf(across, 22, y)[0], 10);
    EXPECT_GT(kytest::pixelOf(across, 26, y)[0], 10);
    EXPECT_EQ(kytest::pixelOf(across, 24, y)[3], 255);

    // Direction 0 runs along the column: the rows keep their black.
    const kytest::RgbaImage down = drawn<DirectionalBlurEffect>(R"({"data":[0,8]})", column());
    // Along the column each sample is white, so its brightness stays; two pixels beside it the
    // samples are black.
    EXPECT_GT(kytest::pixelOf(down, 24, y)[0], 250);
    EXPECT_LT(kytest::pixelOf(down, 22, y)[0], 3);
    // Past the layer's box the smear fades out to transparent black.
    EXPECT_EQ(kytest::pixelOf(down, 24, 1)[3], 0);
    // The picture begins at row 8 of the output. Row 7 is one pixel outside and still catches some
    // of the smear, row 1 is seven outside and catches none.
    EXPECT_EQ(kytest::pixelOf(down, 24, 1)[0], 0);
    EXPECT_GT(kytest::pixelOf(down, 24, 7)[3], 0);
}

TEST_F(ReflectBlurDraw, ALengthUnderHalfAPixelLeavesThePicture) {
    // The rows of this picture are all alike, so turning the input upside down does not change
    // what is expected.
    const kytest::RgbaImage out = drawn<DirectionalBlurEffect>(R"({"data":[90,0.4]})", column(), true);
    EXPECT_TRUE(kytest::picturesNear(out, column(), 1));
}

}  // namespace
