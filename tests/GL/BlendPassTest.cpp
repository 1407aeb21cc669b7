/*
 * Checks the blend passes against results worked out on the CPU. Small helper functions restate
 * the 29 modes for float colours, and blend sends modes below 25 through channel, one component at
 * a time, and the rest through HSL. The tests draw tiny textures into a bound target, read the
 * pixels back and compare them, mostly within a level or two; one fixture covers every pair of its
 * base and blend colours in a single draw. The remaining tests cover refused modes, program
 * rebuilds, quad placement, output alpha and orientation.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "Render/Core/Affine.h"
#include "Render/Core/TimeUnit.h"
#include "Render/Core/Vec2.h"
#include "Render/GL/AEBlendPass.h"
#include "Render/GL/AEBlendPass2.h"
#include "Render/GL/BlendModes.h"
#include "Render/GL/GLRenderDestination.h"
#include "Render/GL/OpenGLSuite.h"
#include "tests/support/GLCallCounter.h"
#include "tests/support/GLPixels.h"
#include "tests/support/LogCapture.h"

using namespace KYVideoEngine::Core;
using kytest::GLCallCounter;
using kytest::Rgba;

namespace {

using Rgb = std::array<float, 3>;

// The blend modes on the CPU, written from their formulas, channel by channel
// (a = base, b = blend) or in HSL.
float glslSign(float v) {
    // Gives 0 for 0, as sign() does in GLSL; mode 25 relies on that for blend colours without
    // saturation or lightness.
    return v > 0.0f ? 1.0f : (v < 0.0f ? -1.0f : 0.0f);
}
// Both branches give b at a = 0.5, so the curve has no jump there. Mode 13 uses the same function
// with the arguments swapped.
float overlay(float a, float b) {
    return a < 0.5f ? 2 * a * b : 1 - 2 * (1 - a) * (1 - b);
}
float colorDodge(float a, float b) {
    // The test for 1 keeps the division from meeting 0. A white blend therefore gives 1 even over
    // a black base.
    return b == 1.0f ? b : std::min(a / (1 - b), 1.0f);
}
float colorBurn(float a, float b) {
    // Likewise a black blend gives 0 even over a white base, where the formula would be 0 / 0.
    return b == 0.0f ? b : std::max(1 - (1 - a) / b, 0.0f);
}
float reflect(float a, float b) {
    return b == 1.0f ? b : std::min(a * a / (1 - b), 1.0f);
}
float linearDodge(float a, float b) {
    return std::min(a + b, 1.0f);
}
float linearBurn(float a, float b) {
    return std::max(a + b - 1, 0.0f);
}
// Each half of the blend range is stretched to 0..1: b = 0.25 burns with 0.5 and b = 0.75 dodges
// with 0.5. At b = 0.5 the dodge is by 0 and returns a.
float vividLight(float a, float b) {
    return b < 0.5f ? colorBurn(a, 2 * b) : colorDodge(a, 2 * (b - 0.5f));
}

// Covers modes 0 to 24; blend takes the higher ones before they get here. The default of -1 lies
// outside the colour range, so a mode without a case cannot match a pixel.
float channel(int mode, float a, float b) {
    switch (mode) {
        case 0:
            return b;
        case 1:
            return std::max(b, a);
        case 2:
            return std::min(b, a);
        case 3:
            return a * b;
        case 4:
            return (a + b) / 2;
        case 5:
            return std::min(a + b, 1.0f);
        case 6:
            return std::max(a + b - 1, 0.0f);
        case 7:
            return std::fabs(a - b);
        case 8:
            return 1 - std::fabs(1 - a - b);
        case 9:
            return a + b - 2 * a * b;
        case 10:
            return 1 - (1 - a) * (1 - b);
        case 11:
            return overlay(a, b);
        case 12:
            // At b = 0.5 both branches return a. At b = 1 the result is the square root of a: 0.25
            // becomes 0.5.
            return b < 0.5f ? 2 * a * b + a * a * (1 - 2 * b) : std::sqrt(a) * (2 * b - 1) + 2 * a * (1 - b);
        case 13:
            return overlay(b, a);
        case 14:
            return colorDodge(a, b);
        case 15:
            return colorBurn(a, b);
        case 16:
            // Modes 16 and 17 compute the same values as 5 and 6, but each has its own number and
            // is drawn and compared separately.
            return linearDodge(a, b);
        case 17:
            return linearBurn(a, b);
        case 18:
            return b < 0.5f ? linearBurn(a, 2 * b) : linearDodge(a, 2 * (b - 0.5f));
        case 19:
            return vividLight(a, b);
        case 20:
            return b < 0.5f ? std::min(a, 2 * b) : std::max(a, 2 * (b - 0.5f));
        case 21:
            return vividLight(a, b) < 0.5f ? 0.0f : 1.0f;
        case 22:
            return reflect(a, b);
        case 23:
            return reflect(b, a);
        case 24:
            return std::min(a, b) - std::max(a, b) + 1;
        default:
            return -1;
    }
}

// Hue, saturation and lightness all run from 0 to 1. Grey leaves early with hue 0, because the
// steps after it divide by d; once d is above 0, neither divisor of s can be 0.
Rgb toHsl(const Rgb& c) {
    const float mn = std::min({c[0], c[1], c[2]});
    const float mx = std::max({c[0], c[1], c[2]});
    const float d = mx - mn;
    const float l = (mx + mn) / 2;
    if (d == 0.0f) return {0, 0, l};
    const float s = l < 0.5f ? d / (mx + mn) : d / (2 - mx - mn);
    float delta[3];
    for (int i = 0; i < 3; ++i) delta[i] = ((mx - c[i]) / 6 + d / 2) / d;
    float h = c[0] == mx   ? delta[2] - delta[1]
              : c[1] == mx ? 1.0f / 3 + delta[0] - delta[2]
                           : 2.0f / 3 + delta[1] - delta[0];
    // Hue is a circle, so values past either end wrap. For (1, 0, 0.5) the deltas of green and
    // blue are 0.667 and 0.583, which gives -0.083 and wraps to 0.917.
    if (h < 0)
        h += 1;
    else if (h > 1)
        h -= 1;
    return {h, s, l};
}

// Follows one channel around the hue circle between its low value f1 and its high value f2: it
// rises over the first sixth, holds f2 up to one half, falls until two thirds and then stays at
// f1. The caller shifts h by a third either way, hence the wrap.
float hueToRgb(float f1, float f2, float h) {
    if (h < 0)
        h += 1;
    else if (h > 1)
        h -= 1;
    if (6 * h < 1) return f1 + (f2 - f1) * 6 * h;
    if (2 * h < 1) return f2;
    if (3 * h < 2) return f1 + (f2 - f1) * (2.0f / 3 - h) * 6;
    return f1;
}

Rgb fromHsl(const Rgb& hsl) {
    const float h = hsl[0], s = hsl[1], l = hsl[2];
    if (s == 0.0f) return {l, l, l};
    // f1 and f2 lie equally far from l, as they add up to 2 * l. With l = 0.5 and s = 1 they are 0
    // and 1.
    const float f2 = l < 0.5f ? l * (1 + s) : (l + s) - s * l;
    const float f1 = 2 * l - f2;
    return {hueToRgb(f1, f2, h + 1.0f / 3), hueToRgb(f1, f2, h), hueToRgb(f1, f2, h - 1.0f / 3)};
}

Rgb blend(int mode, const Rgb& a, const Rgb& b) {
    if (mode >= 25) {
        const Rgb ha = toHsl(a);
        const Rgb hb = toHsl(b);
        switch (mode) {
            case 25:
                // The hue comes from the blend colour, the rest from the base. A grey blend has no
                // hue, only the placeholder 0, which would tint the result red; the sign factors
                // turn the saturation to 0 instead, leaving a grey of the base's lightness.
                return fromHsl({hb[0], ha[1] * glslSign(hb[1]) * glslSign(hb[2]), ha[2]});
            case 26:
                return fromHsl({ha[0], hb[1], ha[2]});
            case 27:
                return fromHsl({hb[0], hb[1], ha[2]});
            default:
                return fromHsl({ha[0], ha[1], hb[2]});
        }
    }
    return {channel(mode, a[0], b[0]), channel(mode, a[1], b[1]), channel(mode, a[2], b[2])};
}

Rgb unit(Rgba c) {
    return {c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f};
}

// The first pixel is the lower left one for GL. The pixels are read back in the same row order, so
// one index fits both lists.
std::vector<uint8_t> bytesOf(const std::vector<Rgba>& pixels) {
    std::vector<uint8_t> out;
    for (const Rgba& p : pixels) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Channel values keep away from the formulas' thresholds (0.5 and exact 0
// and 1 aside), so 8-bit rounding never picks the other branch.
const std::vector<Rgba> kBases = {{0, 40, 100, 255},    {160, 220, 255, 255}, {255, 0, 40, 255},
                                  {100, 160, 220, 255}, {220, 255, 0, 255},   {40, 100, 160, 255},
                                  {100, 100, 100, 255}};
const std::vector<Rgba> kBlends = {{255, 160, 0, 255},  {40, 220, 100, 255}, {100, 0, 255, 255},
                                   {160, 40, 220, 255}, {220, 100, 40, 255}, {0, 255, 160, 255},
                                   {160, 160, 160, 255}};

class BlendGrid : public ::testing::Test {
protected:
    // Has to equal the length of kBases and of kBlends, which are indexed by column and row up to
    // kSize - 1.
    static constexpr int kSize = 7;

    void SetUp() override {
        // Pixel (x, y): base kBases[x] under blend kBlends[y].
        std::vector<Rgba> base;
        std::vector<Rgba> over;
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                base.push_back(kBases[x]);
                over.push_back(kBlends[y]);
            }
        }
        mBase = kytest::createTexture(kSize, kSize, bytesOf(base));
        mBlend = kytest::createTexture(kSize, kSize, bytesOf(over));
    }
    void TearDown() override {
        kytest::deleteTexture(mBase);
        kytest::deleteTexture(mBlend);
    }

    uint32_t mBase = 0;
    uint32_t mBlend = 0;
};

}  // namespace

TEST(BlendModes, Lookups) {
    EXPECT_EQ("Normal", blendModeName(0));
    EXPECT_EQ("Soft Light", blendModeName(12));
    EXPECT_EQ("Luminosity", blendModeName(28));
    EXPECT_EQ("BlendColorDodge", blendModeFunctionName(14));
    for (int invalid : {-1, 29, 1000}) {
        EXPECT_EQ("", blendModeName(invalid));
        EXPECT_EQ("", blendModeFunctionName(invalid));
        EXPECT_EQ("", blendModeShaderSource(invalid));
        EXPECT_FALSE(isValidBlendMode(invalid));
    }
    // The name table and the shader sources must agree, since the source of a mode has to define
    // the function under the name reported for it.
    for (int mode = 0; mode < kBlendModeCount; ++mode) {
        const std::string signature = "vec3 " + blendModeFunctionName(mode) + "(vec3 base, vec3 blend)";
        EXPECT_NE(std::string::npos, blendModeShaderSource(mode).find(signature)) << mode;
    }
}

TEST_F(BlendGrid, EveryModeMatchesItsFormula) {
    GLRenderDestination target(kSize, kSize);
    kytest::LogCapture log;
    for (int mode = 0; mode < kBlendModeCount; ++mode) {
        SCOPED_TRACE(blendModeName(mode));
        // A new pass for each mode, so that none starts from the program or settings of the one
        // before.
        AEBlendPass pass(nullptr);
        pass.setViewport(kSize, kSize);
        pass.setSize(kSize, kSize);
        pass.setPreviousTexture(GLTexture(mBase, false));
        pass.setBlendMode(mode);
        target.bind();
        pass.render(GLTexture(mBlend, false), TimeUnit());
        const std::vector<uint8_t> pixels = kytest::readPixels(kSize, kSize);
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                const Rgb a = unit(kBases[x]);
                const Rgb b = unit(kBlends[y]);
                const Rgb expected = blend(mode, a, b);
                const uint8_t* actual = &pixels[(y * kSize + x) * 4];
                for (int c = 0; c < 3; ++c) {
                    // Mode 21 jumps from 0 to 1 where vividLight crosses 0.5. That close to the
                    // threshold, rounding alone may pick the other side, so those channels are not
                    // compared.
                    if (mode == 21 && std::fabs(vividLight(a[c], b[c]) - 0.5f) < 0.01f) continue;
                    EXPECT_NEAR(expected[c] * 255.0f, actual[c], 2.0f)
                        << "base " << x << ", blend " << y << ", channel " << c;
                }
                EXPECT_EQ(255, actual[3]);
            }
        }
    }
    // The message is evaluated only when the check fails, so lines()[0] is not reached on an empty
    // log.
    EXPECT_TRUE(log.lines().empty()) << log.lines()[0];
}

TEST_F(BlendGrid, CompositeFormulaWithPartialAlphaAndTransparentInputs) {
    // Base alpha 0, 0.4 and 1 across; blend alpha 0, 0.6 and 1 up; Multiply.
    const uint8_t alphas[3] = {0, 102, 255};
    std::vector<Rgba> base;
    std::vector<Rgba> over;
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            base.push_back({200, 100, 40, alphas[x]});
            // The middle row takes 153 for its 0.6, because the shared table holds 102, the 0.4 of
            // the base, at that place.
            over.push_back({60, 220, 160, static_cast<uint8_t>(y == 1 ? 153 : alphas[y])});
        }
    }
    const uint32_t baseTexture = kytest::createTexture(3, 3, bytesOf(base));
    const uint32_t blendTexture = kytest::createTexture(3, 3, bytesOf(over));
    GLRenderDestination target(3, 3);
    AEBlendPass pass(nullptr);
    pass.setViewport(3, 3);
    pass.setSize(3, 3);
    pass.setPreviousTexture(GLTexture(baseTexture, false));
    pass.setBlendMode(3);
    pass.setAlpha(0.5f);
    target.bind();
    pass.render(GLTexture(blendTexture, false), TimeUnit());
    const std::vector<uint8_t> pixels = kytest::readPixels(3, 3);
    for (int i = 0; i < 9; ++i) {
        const float pa = base[i][3] / 255.0f;
        // The pass opacity of 0.5 scales the blend's alpha before anything else. In the middle
        // pixel sa is 0.6 * 0.5 = 0.3 and pa is 0.4, so f = 0.3 + 0.4 * 0.7 = 0.58.
        const float sa = over[i][3] / 255.0f * 0.5f;
        const float f = sa + pa * (1 - sa);
        const Rgb p = unit(base[i]);
        const Rgb s = unit(over[i]);
        const Rgb b = blend(3, p, s);
        for (int c = 0; c < 3; ++c) {
            // The blend formula counts only as far as the base is opaque; the rest is the plain
            // source colour. For the middle pixel's red that mix is 0.6 * 0.235 + 0.4 * 0.185 =
            // 0.215, and weighted by sa / f = 0.517 against the base's 0.784 it gives 0.49, about
            // 125.
            const float expected = f <= 0 ? 0 : (1 - sa / f) * p[c] + sa / f * ((1 - pa) * s[c] + pa * b[c]);
            EXPECT_NEAR(expected * 255.0f, pixels[i * 4 + c], 2.0f) << "pixel " << i << " channel " << c;
        }
        EXPECT_NEAR(f * 255.0f, pixels[i * 4 + 3], 2.0f) << "pixel " << i;
    }
    // Where neither image covers the pixel the result is transparent black, not 0 / 0.
    EXPECT_EQ((Rgba{0, 0, 0, 0}), (Rgba{pixels[0], pixels[1], pixels[2], pixels[3]}));
    kytest::deleteTexture(baseTexture);
    kytest::deleteTexture(blendTexture);
}

TEST(AEBlendPass, InvalidModeIsRefusedWithOneWarningAndTheModeKept) {
    kytest::LogCapture log;
    AEBlendPass pass(nullptr);
    AEBlendPass2 pass2(nullptr);
    pass.setBlendMode(3);
    pass2.setBlendMode(10);
    // 29 is one past the last mode. Each refused call must log one warning, and the count is
    // checked again after the draws to show that they add nothing.
    pass.setBlendMode(29);
    pass2.setBlendMode(-1);
    EXPECT_EQ(3, pass.blendMode());
    EXPECT_EQ(10, pass2.blendMode());
    EXPECT_EQ(2u, log.lines().size());
    EXPECT_EQ(2u, log.count("[WARN]"));

    // The kept mode still draws, frame after frame, without a failed compile.
    const uint32_t base = kytest::createSolidTexture(2, 2, {128, 128, 128, 255});
    const uint32_t over = kytest::createSolidTexture(2, 2, {128, 255, 0, 255});
    GLRenderDestination target(2, 2);
    pass.setViewport(2, 2);
    pass.setSize(2, 2);
    pass.setPreviousTexture(GLTexture(base, false));
    for (int frame = 0; frame < 3; ++frame) {
        target.bind();
        pass.render(GLTexture(over, false), TimeUnit());
    }
    const Rgba multiplied = kytest::readPixel(1, 1);
    // Multiply on bytes: 128 * 128 / 255 is about 64, 128 * 255 / 255 stays 128, and 0 stays 0.
    EXPECT_NEAR(64, multiplied[0], 1);
    EXPECT_NEAR(128, multiplied[1], 1);
    EXPECT_EQ(0, multiplied[2]);
    EXPECT_EQ(2u, log.lines().size());
    kytest::deleteTexture(base);
    kytest::deleteTexture(over);
}

TEST(AEBlendPass, ShaderIsRebuiltOnlyWhenPreviousAppearsOrGoesOrTheModeChanges) {
    const uint32_t a = kytest::createSolidTexture(2, 2, {10, 10, 10, 255});
    const uint32_t b = kytest::createSolidTexture(2, 2, {20, 20, 20, 255});
    const uint32_t input = kytest::createSolidTexture(2, 2, {30, 30, 30, 255});
    GLRenderDestination target(2, 2);
    GLCallCounter counter;
    {
        AEBlendPass pass(nullptr);
        pass.setViewport(2, 2);
        pass.setSize(2, 2);
        auto frame = [&] {
            target.bind();
            pass.render(GLTexture(input, false), TimeUnit());
        };
        pass.setPreviousTexture(GLTexture(a, false));
        frame();
        // Both the texture and its orientation change here, yet one link must be enough: only the
        // presence of a previous texture selects the shader variant.
        pass.setPreviousTexture(GLTexture(b, true));
        frame();
        EXPECT_EQ(1u, counter.links());
        pass.setPreviousTexture(GLTexture());
        frame();
        EXPECT_EQ(2u, counter.links()) << "the variant without a previous texture";
        EXPECT_EQ((Rgba{30, 30, 30, 255}), kytest::readPixel(0, 0));
        pass.setBlendMode(0);
        frame();
        EXPECT_EQ(2u, counter.links()) << "the same mode again changes nothing";
        pass.setBlendMode(7);
        frame();
        EXPECT_EQ(3u, counter.links());
        AEBlendPass copy(pass);
        EXPECT_EQ(7, copy.blendMode());
        pass.release();
        // The copy is still alive but has not drawn, so it must not have brought along a program
        // or buffer of its own.
        EXPECT_EQ(0u, counter.live(GLCallCounter::Program));
        EXPECT_EQ(0u, counter.live(GLCallCounter::Buffer));
    }
    EXPECT_EQ(0u, counter.live(GLCallCounter::Program));
    for (uint32_t texture : {a, b, input}) kytest::deleteTexture(texture);
}

TEST(AEBlendPass, AffinePlacesTheQuadInPixelSpace) {
    const uint32_t input = kytest::createSolidTexture(2, 2, {255, 0, 0, 255});
    GLRenderDestination target(4, 4);
    AEBlendPass pass(nullptr);
    pass.setViewport(4, 4);
    pass.setSize(2, 2);
    pass.setAffine(Affine(1, 0, 0, 1, 2, 0));  // moved 2 pixels right, at the top
    target.bind();
    openGLSuite()->glClearColor(0, 0, 0, 0);
    // The quad covers a quarter of the target, so the other pixels need a known alpha of 0 for the
    // comparison.
    openGLSuite()->glClear(GL_COLOR_BUFFER_BIT);
    pass.render(GLTexture(input, false), TimeUnit());
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            const bool covered = x >= 2 && y >= 2;  // GL rows count from the bottom
            EXPECT_EQ(covered ? 255 : 0, kytest::readPixel(x, y)[3]) << x << "," << y;
        }
    }
    kytest::deleteTexture(input);
}

TEST(AEBlendPass2, OutputAlphaIsTheTexturesOwnWhenOpacityIsOffAndTransparentPixelsStay) {
    const uint32_t previous = kytest::createSolidTexture(2, 2, {0, 0, 255, 255});
    // Left column transparent, right column red at alpha 0.8.
    const uint32_t input =
        kytest::createTexture(2, 2, {0, 0, 0, 0, 255, 0, 0, 204, 0, 0, 0, 0, 255, 0, 0, 204});
    GLRenderDestination target(2, 2);
    for (bool opacityInOutput : {true, false}) {
        AEBlendPass2 pass(nullptr);
        pass.setPreviousTexture(GLTexture(previous, false));
        // The input's alpha of 0.8 times 0.5 is 0.4, and the colours mix by that in both cases.
        // Only the written alpha differs: 102 with the opacity included, 204 without it.
        pass.setAlpha(0.5f, opacityInOutput);
        target.bind();
        pass.render(GLTexture(input, false), TimeUnit());
        const Rgba right = kytest::readPixel(1, 0);
        EXPECT_NEAR(opacityInOutput ? 102 : 204, right[3], 1) << opacityInOutput;
        // Normal at source alpha 0.4 over opaque blue: 0.4 red, 0.6 blue.
        EXPECT_NEAR(102, right[0], 2);
        EXPECT_NEAR(153, right[2], 2);
        EXPECT_EQ((Rgba{0, 0, 0, 0}), kytest::readPixel(0, 1))
            << "a transparent source pixel is written as it is";
    }
    kytest::deleteTexture(previous);
    kytest::deleteTexture(input);
}

TEST(AEBlendPass2, TransformAndSizePlaceACentredQuad) {
    const uint32_t input = kytest::createSolidTexture(2, 2, {0, 255, 0, 255});
    GLRenderDestination target(4, 4);
    AEBlendPass2 pass(nullptr);
    pass.setSize(Vec2(1.0f, 1.0f));                     // half the clip space
    pass.setTransform(Affine(1, 0, 0, 1, 0.5f, 0.0f));  // moved a quarter of the target right
    target.bind();
    openGLSuite()->glClearColor(0, 0, 0, 0);
    openGLSuite()->glClear(GL_COLOR_BUFFER_BIT);
    pass.render(GLTexture(input, false), TimeUnit());
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            // Clip space is 2 units wide over 4 pixels, so a size of 1 covers two pixels, centred
            // on columns and rows 1 and 2. The shift of 0.5 is one pixel and moves the columns to
            // 2 and 3.
            const bool inside = (x == 2 || x == 3) && (y == 1 || y == 2);
            EXPECT_EQ(inside ? 255 : 0, kytest::readPixel(x, y)[1]) << x << "," << y;
        }
    }
    kytest::deleteTexture(input);
}

TEST(AEBlendPass, PreviousTextureOrientationIsTakenEvenForTheSameTexture) {
    // Bottom row red, top row blue; the input is transparent, so the previous image shows.
    const uint32_t previous = kytest::createTexture(1, 2, {255, 0, 0, 255, 0, 0, 255, 255});
    const uint32_t input = kytest::createSolidTexture(1, 2, {0, 0, 0, 0});
    GLRenderDestination target(1, 2);
    GLCallCounter counter;
    AEBlendPass pass(nullptr);
    pass.setViewport(1, 2);
    pass.setSize(1, 2);
    for (bool flipped : {false, true, false}) {
        pass.setPreviousTexture(GLTexture(previous, flipped));
        target.bind();
        pass.render(GLTexture(input, false), TimeUnit());
        // Pixel (0, 1) is the top one: blue as stored, so its red is 0, and red once the image is
        // flipped. The texture id stays the same, so a pass that compared ids alone would miss the
        // change.
        EXPECT_EQ(flipped ? 255 : 0, kytest::readPixel(0, 1)[0]) << "flipped " << flipped;
    }
    EXPECT_EQ(1u, counter.links());
    pass.release();
    kytest::deleteTexture(previous);
    kytest::deleteTexture(input);
}
