/*
 * Checks a pass that turns an image by quarter turns: the size it reports, the rounding of degrees
 * to turns, and the pixels it draws. The pixel test renders a small texture with a different
 * colour in each texel, reads the result back through a second destination and works out for each
 * output pixel which input texel it must show. It needs a working GL context, and the order in
 * which its objects are made matters for the final leak count.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Render/Core/TimeUnit.h"
#include "Render/GL/GLRenderDestination.h"
#include "Render/GL/RotateRenderPass.h"
#include "tests/support/GLCallCounter.h"
#include "tests/support/GLPixels.h"

using namespace KYVideoEngine::Core;
using kytest::Rgba;

TEST(RotateRenderPass, SizeSwapsForOddQuarterTurns) {
    const struct {
        int turns;
        int width;
        int height;
    } cases[] = {{0, 1920, 1080}, {1, 1080, 1920},  {2, 1920, 1080},
                 {3, 1080, 1920}, {-1, 1080, 1920}, {4, 1920, 1080}};
    for (const auto& c : cases) {
        RotateRenderPass pass(1920, 1080, c.turns);
        // The count is kept as given, so -1 stays -1 and 4 stays 4; width and height depend on
        // whether it is odd.
        EXPECT_EQ(c.turns, pass.quarterTurns());
        EXPECT_EQ(c.width, pass.width(false)) << c.turns;
        EXPECT_EQ(c.height, pass.height(true)) << c.turns;
        EXPECT_EQ(GLTexture(), pass.resultTexture());
    }
}

TEST(RotateRenderPass, DegreesRoundToQuarterTurns) {
    // Halves round down: 45 is half a turn and gives 0, 46 gives 1. Angles outside 0 to 359 wrap
    // first, so -45 counts as 315, which is 3.5 turns and gives 3, and 316 rounds to 4, which is 0
    // again.
    const struct {
        int degrees;
        int turns;
    } cases[] = {{0, 0},   {45, 0},  {46, 1},  {90, 1},  {135, 1}, {136, 2}, {225, 2},
                 {226, 3}, {315, 3}, {316, 0}, {360, 0}, {-90, 3}, {450, 1}, {-45, 3}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.turns, RotateRenderPass::quarterTurnsForDegrees(c.degrees)) << c.degrees;
        RotateRenderPass pass(30, 20, RotateRenderPass::Degrees{c.degrees});
        EXPECT_EQ(c.turns, pass.quarterTurns()) << c.degrees;
        EXPECT_EQ(c.turns % 2 ? 20 : 30, pass.width(false));
    }
}

TEST(RotateRenderPass, TurnsTheImage) {
    // A 3 by 2 input of six colours; texel (x, y) with y from the bottom.
    const int w = 3;
    const int h = 2;
    std::vector<Rgba> texels;
    std::vector<uint8_t> bytes;
    for (int i = 0; i < w * h; ++i) {
        // With i up to 5 the red runs from 0 to 200 and the green from 255 down to 55, so no value
        // overflows a byte and no two texels match.
        const Rgba texel{static_cast<uint8_t>(40 * i), static_cast<uint8_t>(255 - 40 * i), 128, 255};
        texels.push_back(texel);
        bytes.insert(bytes.end(), texel.begin(), texel.end());
    }
    const uint32_t input = kytest::createTexture(w, h, bytes);
    // Made after the input texture, which is still alive when the count is checked and must not be
    // part of it.
    kytest::GLCallCounter counter;
    for (int turns = 0; turns < 4; ++turns) {
        for (bool flipped : {false, true}) {
            SCOPED_TRACE(::testing::Message() << turns << " quarter turns, flipped " << flipped);
            RotateRenderPass pass(w, h, turns);
            pass.render(GLTexture(input, flipped), TimeUnit());
            EXPECT_EQ(0u, kytest::boundFramebuffer()) << "the pass ends on framebuffer 0";
            const GLTexture result = pass.resultTexture();
            ASSERT_NE(0u, result.id());
            const int outW = pass.width(false);
            const int outH = pass.height(false);
            // Wraps the result texture so that it can be bound and read. It is declared after the
            // pass and therefore destroyed before it.
            GLRenderDestination reader(outW, outH, static_cast<int>(result.id()), false, -1);
            reader.bind();
            const std::vector<uint8_t> pixels = kytest::readPixels(outW, outH);
            for (int j = 0; j < outH; ++j) {
                for (int i = 0; i < outW; ++i) {
                    // Half a pixel is added to sample at pixel centres, which keeps the floor
                    // below away from texel borders.
                    const float x = (i + 0.5f) / outW;
                    const float y = (j + 0.5f) / outH;
                    float u = x;
                    float v = y;
                    // For one turn the output is 2 by 3. Its pixel (0, 0) has x = 0.25 and y =
                    // 0.17, so u = 0.83 and v = 0.25, which is texel 2 of row 0: the bottom right
                    // of the input lands at the bottom left.
                    if (turns == 1) u = 1 - y, v = x;
                    if (turns == 2) u = 1 - x, v = 1 - y;
                    if (turns == 3) u = y, v = 1 - x;
                    // A flipped input holds its rows in the opposite order, so v is mirrored after
                    // the turn has been worked out.
                    if (flipped) v = 1 - v;
                    const Rgba& expected =
                        texels[static_cast<int>(std::floor(v * h)) * w + static_cast<int>(std::floor(u * w))];
                    const uint8_t* actual = &pixels[(j * outW + i) * 4];
                    EXPECT_EQ(expected, (Rgba{actual[0], actual[1], actual[2], actual[3]})) << i << "," << j;
                }
            }
        }
    }
    EXPECT_EQ(0u, counter.liveTotal()) << "every pass freed what it made";
    kytest::deleteTexture(input);
}
