// Every effect's output destination is sized in one place: held to the
// driver's largest texture with one warning, never below 1 by 1, and left
// undrawn while the box has no area.
#include <gtest/gtest.h>

#include <string>

#include "Render/Effects/MotionTileEffect.h"
#include "Render/Effects/Reflect.h"
#include "Render/GL/GLRenderDestination.h"
#include "Render/GL/OpenGLSuite.h"
#include "tests/support/EffectFixture.h"
#include "tests/support/GLCallCounter.h"
#include "tests/support/GLTestEnvironment.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ParsedJson.h"

using namespace KYVideoEngine::Core;

namespace {

// Draws effects whose layer box grows far past the driver's largest texture or shrinks to no
// width, and checks the size of the destination, the log and the GL error state. Drawing leaves
// the changed box on the layer, so the tests reset the bounds before they draw on the same layer
// again. The limit is read from the driver in SetUp, which lets the expectations hold on different
// drivers.
class OutputSize : public ::testing::Test {
protected:
    void SetUp() override {
        if (!kytest::GLTestEnvironment::context()) GTEST_SKIP() << "no GL context";
        openGLSuite()->glGetIntegerv(GL_MAX_TEXTURE_SIZE, &mLimit);
        // Reads off an error raised earlier, so that the checks for no error concern the draws of
        // the test.
        openGLSuite()->glGetError();
    }

    kytest::EffectFixture mFixture{32, 32};
    GLint mLimit = 0;
};

TEST_F(OutputSize, AHugeBoxIsHeldToTheLargestTextureWithOneWarning) {
    kytest::LogCapture log;
    kytest::FixtureLayer* layer = mFixture.addLayer("owner", 32, 32);
    const GLTexture input = mFixture.texture(kytest::solidPicture(32, 32, {10, 200, 30, 255}));
    // An output factor of 1000 across.
    MotionTileEffect tile(layer);
    // An output width of 100000 % of 32 pixels asks for 32000.
    tile.load(kytest::parseJson(R"({"data":[16,16,100,100,100000,100,0,0,0]})"), nullptr);
    for (int frame = 0; frame < 3; ++frame) {
        layer->bounds().reset();
        mFixture.render(tile, input, frame);
    }
    // The box keeps the size asked for; only the destination is held. With a limit of 16384 that
    // means a box of 32000 and a texture of 16384.
    EXPECT_EQ(layer->bounds().mSize, Vec2i(32000, 32));
    ASSERT_NE(tile.destination(), nullptr);
    EXPECT_EQ(tile.destination()->width(), std::min<int>(mLimit, 32000));
    EXPECT_EQ(tile.destination()->height(), 32);
    EXPECT_EQ(openGLSuite()->glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    // A driver that allows 32000 holds nothing back and so has nothing to warn about. Otherwise
    // three frames give one warning.
    if (mLimit < 32000) {
        EXPECT_EQ(
            log.count("(ADBE Tile output size:[32000, 32], Held size:[" + std::to_string(mLimit) + ", 32])"),
            1u);
    }

    // A floor a million pixels away.
    Reflect reflect(layer);
    reflect.setFloorPosition(Vec2(0, 1e6f));
    layer->bounds().reset();
    mFixture.render(reflect, input);
    ASSERT_NE(reflect.destination(), nullptr);
    EXPECT_EQ(reflect.destination()->width(), 32);
    EXPECT_EQ(reflect.destination()->height(), mLimit);
    EXPECT_EQ(log.count("(VIDEOCOPILOT VCReflect output size:"), 1u);
    EXPECT_EQ(openGLSuite()->glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // Back within the limit, a later overflow warns again.
    reflect.setFloorPosition(Vec2(0, 16));
    layer->bounds().reset();
    mFixture.render(reflect, input);
    EXPECT_EQ(reflect.destination()->height(), 32);
    reflect.setFloorPosition(Vec2(0, 1e6f));
    layer->bounds().reset();
    mFixture.render(reflect, input);
    EXPECT_EQ(log.count("(VIDEOCOPILOT VCReflect output size:"), 2u);
}

TEST_F(OutputSize, ABoxWithoutAreaIsLeftUndrawn) {
    kytest::FixtureLayer* layer = mFixture.addLayer("owner", 32, 32);
    const GLTexture input = mFixture.texture(kytest::solidPicture(32, 32, {10, 200, 30, 255}));
    MotionTileEffect tile(layer);
    tile.load(kytest::parseJson(R"({"data":[16,16,100,100,0,100,0,0,0]})"), nullptr);
    kytest::GLCallCounter counter;
    const kytest::RgbaImage out = mFixture.render(tile, input);
    EXPECT_EQ(layer->bounds().mSize, Vec2i(0, 32));
    // No draw call is made, yet a destination still exists: its width is raised from 0 to 1, its
    // height stays 32, and it is fully transparent.
    EXPECT_TRUE(counter.draws().empty());
    ASSERT_EQ(out.width(), 1);
    EXPECT_EQ(out.height(), 32);
    EXPECT_EQ(out.alphaSum(), 0u);
    EXPECT_EQ(openGLSuite()->glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // Given area again, it draws.
    MotionTileEffect whole(layer);
    whole.load(kytest::parseJson(R"({"data":[16,16,100,100,100,100,0,0,0]})"), nullptr);
    // The first effect left the box 0 wide, which would leave this one nothing to draw.
    layer->bounds().reset();
    EXPECT_EQ(mFixture.render(whole, input).alphaSum(), 32u * 32u * 255u);
}

}  // namespace
