// The corner pin and the Bezier warp drawn on llvmpipe: the identity pin,
// straight lines through a perspective pin, the vertices and uploads of
// each draw, and the bands at the outlines.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Render/Core/Mat4.h"
#include "Render/Effects/BezierWarpEffect.h"
#include "Render/Effects/CornerPinEffect.h"
#include "Render/GL/OpenGLSuite.h"
#include "tests/support/EffectFixture.h"
#include "tests/support/GLCallCounter.h"
#include "tests/support/GLTestEnvironment.h"
#include "tests/support/GraphTestTemplate.h"
#include "tests/support/ParsedJson.h"

using namespace KYVideoEngine::Core;

namespace {

class WarpDraw : public ::testing::Test {
protected:
    void SetUp() override {
        if (!kytest::GLTestEnvironment::context()) GTEST_SKIP() << "no GL context";
    }

    // The effect type cannot be deduced and has to be named by the caller. No config is passed, so
    // the entry must carry its numbers inline; data kept in a separate file needs the folder's
    // config, as in the upload test.
    template <class Effect>
    std::unique_ptr<Effect> loaded(const std::string& entry, RenderLayer* owner) {
        auto effect = std::make_unique<Effect>(owner);
        effect->load(kytest::parseJson(entry), nullptr);
        return effect;
    }

    // Draws as the first effect of the layer's chain does each frame.
    kytest::RgbaImage drawn(RenderEffect& effect, kytest::FixtureLayer* layer, GLTexture input,
                            int64_t frame = 0) {
        // Several tests draw one layer repeatedly; the reset keeps the bounds of one draw out of
        // the next.
        layer->bounds().reset();
        return mFixture.render(effect, input, frame);
    }

    kytest::EffectFixture mFixture{64, 64};
};

// A smooth ramp, so a sub-pixel shift stays within a level or two.
kytest::RgbaImage ramp(int size) {
    // Green reaches 0 at row 100, so sizes up to 101 stay within a byte; a larger picture would
    // wrap.
    return kytest::makePicture(size, size, [](int x, int y) {
        return kytest::Rgba{static_cast<uint8_t>(40 + 2 * x), static_cast<uint8_t>(200 - 2 * y), 90, 255};
    });
}

TEST_F(WarpDraw, TheIdentityPinKeepsTheInteriorAndFadesTheBorder) {
    kytest::FixtureLayer* layer = mFixture.addLayer("owner", 32, 32);
    // The width of the band depends on the world scale. The checks below leave out one pixel on
    // each side, which holds at scale 1.
    ASSERT_FLOAT_EQ(layer->worldMatrix(true).toAffine().averageScale(), 1.0f);
    // The corners run top left, top right, bottom left, bottom right, row by row and not around
    // the outline.
    auto pin = loaded<CornerPinEffect>(R"({"data":[0,0,32,0,0,32,32,32]})", layer);
    for (bool bottomUp : {false, true}) {
        const kytest::RgbaImage picture = ramp(32);
        const kytest::RgbaImage out = drawn(*pin, layer, mFixture.texture(picture, bottomUp, true));
        ASSERT_EQ(out.width(), 32);
        ASSERT_EQ(out.height(), 32);
        for (int y = 1; y < 31; ++y) {
            for (int x = 1; x < 31; ++x) {
                ASSERT_TRUE(kytest::rgbaNear(kytest::pixelOf(out, x, y), kytest::pixelOf(picture, x, y), 2))
                    << x << ", " << y << (bottomUp ? " bottom-up" : "");
            }
        }
        // The band fades colour and alpha together at the outline.
        for (int i = 0; i < 32; i += 7) {
            for (const kytest::Rgba& edge : {kytest::pixelOf(out, 0, i), kytest::pixelOf(out, 31, i),
                                             kytest::pixelOf(out, i, 0), kytest::pixelOf(out, i, 31)}) {
                EXPECT_LT(edge[3], 255);
                EXPECT_GT(edge[3], 200);
                // Blue must shrink in step with the alpha: at alpha 225 the 90 of the ramp becomes
                // 90 * 225 / 255, about 79.
                EXPECT_NEAR(edge[2], 90.0 * edge[3] / 255.0, 1.0);
            }
        }
    }
}

TEST_F(WarpDraw, APerspectivePinKeepsStraightLinesStraight) {
    // Left half red, right half blue; the corners a convex quad that is no
    // parallelogram, so triangles mapped affinely would bend the boundary
    // by four pixels at the diagonal.
    const kytest::RgbaImage halves = kytest::makePicture(64, 64, [](int x, int) {
        return x < 32 ? kytest::Rgba{255, 0, 0, 255} : kytest::Rgba{0, 0, 255, 255};
    });
    kytest::FixtureLayer* layer = mFixture.addLayer("owner", 64, 64);
    auto pin = loaded<CornerPinEffect>(R"({"data":[10,0,54,6,0,58,64,64]})", layer);
    const kytest::RgbaImage out = drawn(*pin, layer, mFixture.texture(halves, false, true));
    ASSERT_EQ(out.width(), 64);
    const auto boundary = [&out](int y) {
        // Returns the first column where blue outweighs red. Pixels outside the quad are
        // transparent, and 0 > 0 is false, so the scan passes over them until it has crossed the
        // red half; -1 means that no blue was found.
        for (int x = 1; x < 64; ++x) {
            if (kytest::pixelOf(out, x, y)[2] > kytest::pixelOf(out, x, y)[0]) return static_cast<float>(x);
        }
        return -1.0f;
    };
    const float top = boundary(8), bottom = boundary(56);
    ASSERT_GT(top, 0.0f);
    for (int y = 8; y <= 56; y += 4) {
        // The expected column lies on the line between rows 8 and 56: row 32 is 24 / 48, halfway.
        // The scan returns whole columns, hence the tolerance of one pixel.
        const float line = top + (bottom - top) * static_cast<float>(y - 8) / 48.0f;
        EXPECT_NEAR(boundary(y), line, 1.0f) << "row " << y;
    }
}

TEST_F(WarpDraw, FourteenVerticesUploadedOnlyWhenTheSetChanges) {
    kytest::FixtureLayer* layer = mFixture.addLayer("owner", 32, 32);
    auto pin = loaded<CornerPinEffect>(R"({"data":[0,0,32,0,0,32,32,32]})", layer);
    std::unique_ptr<CornerPinEffect> second;
    const GLTexture input = mFixture.texture(ramp(32));
    // Fourteen vertices of six floats, 336 bytes with four-byte floats. Four of the vertices
    // remain when there is no band, as the zero scale test shows.
    constexpr size_t kBytes = 14 * 6 * sizeof(float);
    {
        kytest::GLCallCounter counter;
        drawn(*pin, layer, input);
        drawn(*pin, layer, input);
        ASSERT_EQ(counter.bufferUploads().size(), 1u);
        EXPECT_EQ(counter.bufferUploads()[0], kBytes);
        ASSERT_EQ(counter.draws().size(), 2u);
        EXPECT_EQ(counter.draws()[0].mode, static_cast<GLenum>(GL_TRIANGLE_STRIP));
        EXPECT_EQ(counter.draws()[0].count, 14);
    }
    kytest::GraphTestTemplate folder;
    // The entry names this file instead of holding the numbers, and the folder's config lets load
    // find it. Each inner list is the corner set of one frame.
    folder.writeData("two.json", R"([[0,0,32,0,0,32,32,32],[2,2,30,2,2,30,30,30]])");
    second = std::make_unique<CornerPinEffect>(layer);
    second->load(kytest::parseJson(R"({"data":"two.json"})"), &folder.config());
    {
        kytest::GLCallCounter counter;
        // Frame 0 uploads the first set and its repeat uploads nothing; frame 1 uploads the second
        // set, and frame 5 uses that set again. That makes two uploads for four draws.
        drawn(*second, layer, input, 0);
        drawn(*second, layer, input, 0);
        drawn(*second, layer, input, 1);
        drawn(*second, layer, input, 5);
        EXPECT_EQ(counter.bufferUploads().size(), 2u);
        // After release the next frame builds everything again.
        second->release();
        EXPECT_EQ(second->vertexBuffer(), 0u);
        drawn(*second, layer, input, 5);
        EXPECT_EQ(counter.bufferUploads().size(), 3u);
    }
}

TEST_F(WarpDraw, AZeroWorldScaleDrawsTheCornersWithoutABand) {
    kytest::FixtureLayer* layer = mFixture.addLayer("owner", 32, 32);
    // A scale of 0.25 makes the band four pixels wide, so the width grows as the scale shrinks and
    // has no finite value at 0. The corners alone must then be drawn, with no infinity or NaN
    // among the vertices.
    layer->setScaleAt(Vec3(0, 0, 1), 0);
    auto pin = loaded<CornerPinEffect>(R"({"data":[0,0,32,0,0,32,32,32]})", layer);
    const kytest::RgbaImage out = drawn(*pin, layer, mFixture.texture(ramp(32)));
    ASSERT_EQ(pin->vertexData().size(), 4u * 6u);
    for (float f : pin->vertexData()) EXPECT_TRUE(std::isfinite(f));
    // Without a band even the corner pixel keeps its full colour and alpha.
    EXPECT_TRUE(kytest::rgbaNear(kytest::pixelOf(out, 0, 0), kytest::pixelOf(ramp(32), 0, 0), 2));
    EXPECT_EQ(openGLSuite()->glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(WarpDraw, ACornerPinWithoutSetsDrawsNothing) {
    kytest::FixtureLayer* layer = mFixture.addLayer("owner", 16, 16);
    // A set takes eight numbers, two for each corner, so seven make no set. The input is not
    // passed through instead: the output stays transparent.
    auto pin = loaded<CornerPinEffect>(R"({"data":[1,2,3,4,5,6,7]})", layer);
    const kytest::RgbaImage out = drawn(*pin, layer, mFixture.texture(ramp(16)));
    EXPECT_EQ(out.alphaSum(), 0u);
}

// Handles on the vertices: straight edges along the layer's own rectangle.
const char* const kFlatPatch =
    R"({"data":{"corner":[0,0,0,0,32,0,32,0,32,0,32,32,32,32,32,32,0,32,0,32,0,32,0,0]}})";

TEST_F(WarpDraw, TheBezierWarpDrawsItsCellsThenItsBandEveryFrame) {
    kytest::FixtureLayer* layer = mFixture.addLayer("owner", 32, 32);
    // The patch lists twelve points clockwise from the top left: each corner is followed by the
    // two handles of the side that starts there. Here the handles coincide with the ends of their
    // side, so the outline stays a rectangle.
    auto warp = loaded<BezierWarpEffect>(kFlatPatch, layer);
    const GLTexture input = mFixture.texture(ramp(32));
    kytest::GLCallCounter counter;
    drawn(*warp, layer, input);
    drawn(*warp, layer, input, 1);
    ASSERT_EQ(counter.draws().size(), 4u);
    for (int frame = 0; frame < 2; ++frame) {
        EXPECT_EQ(counter.draws()[2 * frame].mode, static_cast<GLenum>(GL_TRIANGLES));
        // 2400 vertices are 400 cells of two triangles each, which fits a grid of 20 by 20. The
        // band's 162 are 81 pairs: 80 steps around four sides of 20, and one pair to close the
        // strip.
        EXPECT_EQ(counter.draws()[2 * frame].count, 2400);
        EXPECT_EQ(counter.draws()[2 * frame + 1].mode, static_cast<GLenum>(GL_TRIANGLE_STRIP));
        EXPECT_EQ(counter.draws()[2 * frame + 1].count, 162);
    }
    // Cells and band are both uploaded on each frame although the patch has not changed, unlike
    // the corner pin, which keeps its buffer.
    EXPECT_EQ(counter.bufferUploads().size(), 4u);
}

TEST_F(WarpDraw, TheBezierBandFadesOnlyTheAlpha) {
    kytest::FixtureLayer* layer = mFixture.addLayer("owner", 32, 32);
    // A quarter scale makes the band four output pixels wide.
    layer->setScaleAt(Vec3(0.25f, 0.25f, 1), 0);
    auto warp = loaded<BezierWarpEffect>(kFlatPatch, layer);
    const kytest::RgbaImage solid = kytest::solidPicture(32, 32, {200, 100, 50, 255});
    const kytest::RgbaImage out = drawn(*warp, layer, mFixture.texture(solid));
    ASSERT_EQ(out.width(), 32);
    const kytest::Rgba edge = kytest::pixelOf(out, 16, 0);
    EXPECT_LT(edge[3], 200);
    EXPECT_GT(edge[3], 60);
    EXPECT_EQ(edge[0], 200);
    EXPECT_EQ(edge[1], 100);
    EXPECT_EQ(edge[2], 50);
    EXPECT_TRUE(kytest::rgbaNear(kytest::pixelOf(out, 16, 16), {200, 100, 50, 255}, 1));
    // The corner pin's band, by contrast, fades the colour too.
    auto pin = loaded<CornerPinEffect>(R"({"data":[0,0,32,0,0,32,32,32]})", layer);
    // The layer still has its quarter scale, so the pin's band covers the same edge pixel and the
    // two effects can be compared there.
    const kytest::Rgba pinned = kytest::pixelOf(drawn(*pin, layer, mFixture.texture(solid)), 16, 0);
    EXPECT_LT(pinned[3], 200);
    EXPECT_LT(pinned[0], 200);
}

TEST_F(WarpDraw, ABezierEntryOfTwentyThreeNumbersDrawsNothing) {
    kytest::FixtureLayer* layer = mFixture.addLayer("owner", 16, 16);
    auto warp = loaded<BezierWarpEffect>(
        R"({"data":{"corner":[1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23]}})", layer);
    kytest::GLCallCounter counter;
    const kytest::RgbaImage out = drawn(*warp, layer, mFixture.texture(ramp(16)));
    // A patch needs 24 numbers. With one short there is no draw call at all, yet the output still
    // has the layer's size and is transparent.
    EXPECT_TRUE(counter.draws().empty());
    EXPECT_EQ(out.width(), 16);
    EXPECT_EQ(out.alphaSum(), 0u);
}

}  // namespace
