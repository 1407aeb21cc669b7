// The multi colour adjustment drawn on llvmpipe: which programs it builds,
// the uniforms it sends, and its adjustments against CPU models.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "Render/Core/MathUtils.h"
#include "Render/Effects/EffectQuad.h"
#include "Render/Effects/MultiColorAdjustEffect.h"
#include "Render/GL/GLRenderDestination.h"
#include "Render/GL/GLShader.h"
#include "Render/GL/OpenGLSuite.h"
#include "Render/GL/QuadGeometry.h"
#include "Render/Graph/RenderManager.h"
#include "tests/support/DrawTestRoot.h"
#include "tests/support/EffectFixture.h"
#include "tests/support/GLCallCounter.h"
#include "tests/support/GLTestEnvironment.h"
#include "tests/support/TexturePicture.h"

using namespace KYVideoEngine::Core;
using Adjust = MultiColorAdjustEffect;
using kytest::Colour;

namespace {

// Checks the colour adjustment by drawing a small swatch, or a large noisy picture, and comparing
// the result with formulas evaluated on the CPU. Settings go in through setSetting, and the next
// draw builds a program for the set of active ones and sends their values as uniforms, which the
// tests read back from the linked program. The CPU models work on colours from 0 to 1 and are
// applied to the same swatch that is uploaded, so a change to the swatch moves both sides
// together. The last test instead draws the effect's own program text by hand and asks for
// identical bytes.
float uniformOf(GLShader& shader, const char* name) {
    // If the uniform does not exist, GL raises an error and leaves the value alone. NAN compares
    // unequal to everything, so the caller's check then fails.
    float value = NAN;
    openGLSuite()->glGetUniformfv(shader.program(), shader.uniformLocation(name), &value);
    return value;
}

// Turns the hue in the YIQ colour space: the luminance y is kept while the (i, q) vector rotates
// by the given fraction of a full circle, 0.5 being 180 degrees. Grey has an i and q of nearly 0
// and so hardly changes. The result is not clamped here.
Colour hueTurned(const Colour& c, float turn) {
    const float y = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
    float i = 0.595716f * c.r - 0.274453f * c.g - 0.321263f * c.b;
    float q = 0.211456f * c.r - 0.522591f * c.g + 0.31135f * c.b;
    // The factor 0.017453292 turns degrees into radians. The turn is subtracted, so its sign sets
    // the direction and has to agree with the shader.
    const float hue = std::atan2(q, i) - turn * 360.0f * 0.017453292f;
    const float chroma = std::sqrt(i * i + q * q);
    i = chroma * std::cos(hue);
    q = chroma * std::sin(hue);
    return {y + 0.9563f * i + 0.6210f * q, y - 0.2721f * i - 0.6474f * q, y - 1.1070f * i + 1.7046f * q, c.a};
}

// The colour temperature adjustment: the white point of (1 - cct) * 6550 K,
// the luminance of the input kept.
Colour temperature(const Colour& c, float cct) {
    // A cct of -1 gives 13100 K, 0.3 gives 4585 K and 1 gives 0 K. A cct of 0 gives 6550 K, which
    // lies on the cool side of the switch and is not neutral by this formula.
    const float t = (1.0f - cct) * 6550.0f;
    const bool warm = t <= 6500.0f;
    // One entry per channel for the fit a / (t + b) + k. On the warm side red comes out as 1
    // whatever the temperature; blue uses the same three numbers on both sides.
    const double a[3] = {warm ? 0.0 : 1745.0425298314172, warm ? -2902.1955373783176 : 1216.6168361476490,
                         -8257.7997278925690};
    const double b[3] = {warm ? 0.0 : -2666.3474220535695, warm ? 1669.5803561666639 : -2173.1012343082230,
                         2575.2827530017594};
    const double k[3] = {warm ? 1.0 : 0.55995389139931482, warm ? 1.3302673723350029 : 0.70381203140554553,
                         1.8993753891711275};
    // The lower bound keeps the divisors below away from 0, also for red on the warm side, where b
    // is 0.
    const double clamped = std::clamp(static_cast<double>(t), 1000.0, 40000.0);
    const double edge = std::clamp(t / 1000.0, 0.0, 1.0);
    // A smooth step that is 1 at 0 K and falls to 0 at 1000 K, fading the tint out at the far end.
    // With cct 1, t is 0 and white is 1, so the three weights become 1 and the colour is
    // unchanged; with cct 0.3 white is 0 and the fit applies in full.
    const double white = 1.0 - edge * edge * (3.0 - 2.0 * edge);
    float w[3];
    for (int i = 0; i < 3; ++i) {
        const double fit = std::clamp(a[i] / (clamped + b[i]) + k[i], 0.0, 1.0);
        w[i] = static_cast<float>(fit + (1.0 - fit) * white);
    }
    const Colour out{c.r * w[0], c.g * w[1], c.b * w[2], c.a};
    const auto lum = [](const Colour& v) { return 0.2126f * v.r + 0.7152f * v.g + 0.0722f * v.b; };
    // The floor avoids dividing by 0 for black, which stays black because its channels are 0.
    // These luminance weights differ slightly from those of the saturation case below, so the two
    // are not interchangeable.
    const float scale = lum(c) / std::max(lum(out), 1e-5f);
    return {out.r * scale, out.g * scale, out.b * scale, c.a};
}

// The first pixel is a plain grey whose doubling, 128, is exact. The other channels run from 20 to
// 219, so none is 0, and the multipliers share no factor with 200, so no two of those 63 pixels
// have the same red, green or blue. Alpha drops by 3 a row, from 255 to 234, which tells a flipped
// picture apart.
kytest::RgbaImage swatch() {
    return kytest::makePicture(8, 8, [](int x, int y) {
        if (x == 0 && y == 0) return kytest::Rgba{64, 64, 64, 255};
        const int i = y * 8 + x;
        return kytest::Rgba{static_cast<uint8_t>(i * 37 % 200 + 20), static_cast<uint8_t>(i * 91 % 200 + 20),
                            static_cast<uint8_t>(i * 53 % 200 + 20), static_cast<uint8_t>(255 - 3 * y)};
    });
}

class MultiColorAdjustDraw : public ::testing::Test {
protected:
    void SetUp() override {
        if (!kytest::GLTestEnvironment::context()) GTEST_SKIP() << "no GL context";
        mLayer = mFixture.addLayer("owner", 8, 8);
    }

    kytest::RgbaImage drawn(Adjust& effect, bool bottomUp = false) {
        return mFixture.render(effect, mFixture.texture(swatch(), bottomUp));
    }

    // Built before SetUp runs, so its constructor is called even in a test that is then skipped
    // for want of a context.
    kytest::EffectFixture mFixture{8, 8};
    kytest::FixtureLayer* mLayer = nullptr;
};

TEST_F(MultiColorAdjustDraw, BuildsNoProgramUntilAnAdjustmentIsActive) {
    const kytest::RgbaImage picture = swatch();
    kytest::FixtureLayer* shown = mFixture.addPictureLayer("shown", picture);
    auto* effect = new Adjust(shown);
    shown->addEffect(effect);
    effect->setSetting(Adjust::Brightness, -0.5f);
    // Brightness below 0 is held to 0, and a setting at 0 does not count as active, which is why
    // the effect is not applicable next.
    EXPECT_EQ(effect->settingValue(Adjust::Brightness), 0.0f);
    EXPECT_FALSE(effect->isApplicable());
    // Drawing goes through the layer here, since the layer decides whether to run the effect. The
    // drawn helper calls the effect directly and would bypass that choice.
    mFixture.root().renderFrame(GLTexture());
    // The layer drew its picture without running the effect at all.
    EXPECT_EQ(effect->program(), nullptr);
    EXPECT_EQ(effect->destination(), nullptr);
}

TEST_F(MultiColorAdjustDraw, SendsTheUniformsOfItsSettings) {
    Adjust effect(mLayer);
    effect.setSetting(Adjust::Contrast, 2.0f);
    // The stored setting is held to 1, and the uniform is 1 plus the setting, hence the 2.0 below.
    EXPECT_EQ(effect.settingValue(Adjust::Contrast), 1.0f);
    const kytest::RgbaImage out = drawn(effect);
    EXPECT_EQ(uniformOf(*effect.program(), "contrast"), 2.0f);
    EXPECT_TRUE(kytest::picturesNear(out, kytest::mapPicture(swatch(), [](Colour c) {
                                         const auto f = [](float v) { return (v - 0.5f) * 2.0f + 0.5f; };
                                         return Colour{f(c.r), f(c.g), f(c.b), c.a};
                                     })));

    Adjust highlight(mLayer);
    highlight.setSetting(Adjust::Highlight, 1.0f);
    // The highlight alone sets both uniforms; at 1 the white point meets
    // the black point, and every pixel stays defined.
    const kytest::RgbaImage lifted = drawn(highlight);
    EXPECT_EQ(uniformOf(*highlight.program(), "highlights"), 0.0f);
    EXPECT_EQ(uniformOf(*highlight.program(), "shadows"), 0.0f);
    EXPECT_TRUE(kytest::picturesNear(lifted, kytest::mapPicture(swatch(), [](Colour c) {
                                         // With both points at 0 the formula is a step at 0. The
                                         // swatch has no channel at 0, so the whole picture is
                                         // expected to be white with its alpha kept.
                                         const auto f = [](float v) { return v > 0.0f ? 1.0f : 0.0f; };
                                         return Colour{f(c.r), f(c.g), f(c.b), c.a};
                                     })));
}

TEST_F(MultiColorAdjustDraw, RebuildsOnlyWhenTheActiveSetChanges) {
    Adjust effect(mLayer);
    effect.setSetting(Adjust::Contrast, 0.1f);
    effect.setSetting(Adjust::Saturation, 0.2f);
    // Counting starts before the first draw, so the first link is included in the totals below.
    kytest::GLCallCounter counter;
    drawn(effect);
    const GLShader* first = effect.program();
    EXPECT_EQ(uniformOf(*effect.program(), "saturation"), 1.2f);
    effect.setSetting(Adjust::Saturation, 0.4f);
    drawn(effect);
    // A new program could be given the address of a freed one, so the link count is needed beside
    // the pointer check.
    EXPECT_EQ(effect.program(), first);
    EXPECT_EQ(counter.links(), 1u);
    // Compared within a few units in the last place, as 1 plus 0.4 in float need not round to the
    // literal 1.4f.
    EXPECT_FLOAT_EQ(uniformOf(*effect.program(), "saturation"), 1.4f);
    // At 0 the saturation leaves the active set, so the next draw links a second program holding
    // contrast alone. The step from 0.2 to 0.4 changed a value but not the set.
    effect.setSetting(Adjust::Saturation, 0.0f);
    drawn(effect);
    EXPECT_EQ(counter.links(), 2u);
    EXPECT_EQ(effect.uniformMask(), Adjust::Contrast);
}

TEST_F(MultiColorAdjustDraw, MatchesItsFormulas) {
    struct Case {
        const char* what;
        Adjust::Settings bit;
        float value;
        bool bottomUp;
        std::function<Colour(Colour)> reference;
    };
    // One adjustment per case, each with the colour it should give. Some inputs are stored
    // bottom-up; the reference stays the same for them because the output must be upright either
    // way.
    const Case cases[] = {
        {"hue half a turn", Adjust::Hue, 0.5f, false, [](Colour c) { return hueTurned(c, 0.5f); }},
        {"exposure one stop", Adjust::Exposure, 0.5f, true,
         [](Colour c) {
             return Colour{c.r * 2, c.g * 2, c.b * 2, c.a};
         }},
        {"brightness", Adjust::Brightness, 0.25f, false,
         [](Colour c) {
             return Colour{c.r + 0.25f, c.g + 0.25f, c.b + 0.25f, c.a};
         }},
        {"saturation", Adjust::Saturation, -1.0f, false,
         [](Colour c) {
             // At -1 the colour is gone completely, leaving the luminance in the three channels.
             const float l = 0.2125f * c.r + 0.7154f * c.g + 0.0721f * c.b;
             return Colour{l, l, l, c.a};
         }},
        {"red towards 1", Adjust::ChannelRed, 0.5f, false,
         [](Colour c) {
             // Moves red half of the way to 1: 64, about 0.25, ends near 0.63. Green and blue
             // stay.
             return Colour{c.r + (1 - c.r) * 0.5f, c.g, c.b, c.a};
         }},
        {"cct -1", Adjust::Temperature, -1.0f, false, [](Colour c) { return temperature(c, -1.0f); }},
        {"cct 1", Adjust::Temperature, 1.0f, true, [](Colour c) { return temperature(c, 1.0f); }},
        {"cct 0.3", Adjust::Temperature, 0.3f, false, [](Colour c) { return temperature(c, 0.3f); }},
    };
    for (const Case& c : cases) {
        // A fresh effect for each case keeps the adjustments of earlier ones out of the result.
        Adjust effect(mLayer);
        effect.setSetting(c.bit, c.value);
        EXPECT_TRUE(
            kytest::picturesNear(drawn(effect, c.bottomUp), kytest::mapPicture(swatch(), c.reference)))
            << c.what;
    }
    // cct 0 is stored as no adjustment: drawn directly it copies.
    Adjust neutral(mLayer);
    neutral.setSetting(Adjust::Temperature, 0.0f);
    EXPECT_TRUE(kytest::picturesNear(drawn(neutral), swatch()));
    // Exposure 0.5 doubles: 64 becomes 128.
    Adjust exposure(mLayer);
    exposure.setSetting(Adjust::Exposure, 0.5f);
    // Checks one pixel against a literal value, independently of the reference models.
    EXPECT_TRUE(kytest::rgbaNear(kytest::pixelOf(drawn(exposure), 0, 0), {128, 128, 128, 255}));
}

TEST_F(MultiColorAdjustDraw, SharpensABottomUpInputWithMirroredSteps) {
    const kytest::RgbaImage input = swatch();
    const auto sharpened = [&input](int x, int y) {
        const auto at = [&input](int px, int py) {
            // Coordinates past the border repeat the edge pixel, so the outermost rows and columns
            // sharpen against themselves.
            const uint8_t* p = input.at(std::clamp(px, 0, 7), std::clamp(py, 0, 7));
            return Colour{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
        };
        const float s = 0.5f * 1.5f;
        const Colour c = at(x, y), l = at(x - 1, y), r = at(x + 1, y), t = at(x, y - 1), b = at(x, y + 1);
        // With s at 0.75 this is 4 * v minus 0.75 times the sum of the four neighbours. In a flat
        // area that is 4v - 3v = v, so only differences between neighbours are strengthened.
        const auto f = [s](float v, float n) { return std::clamp(v * (1 + 4 * s) - s * n, 0.0f, 1.0f); };
        const auto byte = [](float v) { return static_cast<uint8_t>(std::lround(v * 255.0f)); };
        // Alpha is not sharpened but taken from the pixel below: row 0 expects 252, the alpha of
        // row 1, while row 7 is clamped to itself and keeps 234. This makes the result depend on
        // which way is down, so a vertical step that is not mirrored for a bottom-up input shows.
        return kytest::Rgba{byte(f(c.r, l.r + r.r + t.r + b.r)), byte(f(c.g, l.g + r.g + t.g + b.g)),
                            byte(f(c.b, l.b + r.b + t.b + b.b)), byte(b.a)};
    };
    const kytest::RgbaImage expected = kytest::makePicture(8, 8, sharpened);
    for (bool bottomUp : {false, true}) {
        Adjust effect(mLayer);
        effect.setSetting(Adjust::Sharpen, 0.5f);
        EXPECT_TRUE(kytest::picturesNear(drawn(effect, bottomUp), expected))
            << (bottomUp ? "bottom-up" : "top-down");
    }
}

// Over a target of the input's size every pixel reads its own texel's
// centre, which the effect samples nearest (cheaper on a software
// rasteriser): the pixels are byte for byte those of the same program
// sampling the input linearly, as media frames are, either way up and at
// an odd size; the input keeps its own filters for the passes after it.
TEST(MultiColorAdjustSampling, ThePixelsAreThoseOfLinearSampling) {
    // This test does not use the fixture class, so it has to check for the context itself.
    if (!kytest::GLTestEnvironment::context()) GTEST_SKIP() << "no GL context";
    OpenGLSuite* gl = openGLSuite();
    const std::map<Adjust::Settings, float> settings = {{Adjust::Brightness, 0.1f},
                                                        {Adjust::Contrast, 0.1f},
                                                        {Adjust::Saturation, 0.3f},
                                                        {Adjust::Hue, 0.2f}};
    const struct {
        int width;
        int height;
    } sizes[] = {{1920, 1080}, {317, 173}};
    for (const auto& size : sizes) {
        for (const bool bottomUp : {false, true}) {
            SCOPED_TRACE(std::to_string(size.width) + (bottomUp ? " bottom-up" : " top-down"));
            kytest::EffectFixture fixture(size.width, size.height);
            kytest::FixtureLayer* layer = fixture.addLayer("owner", size.width, size.height);
            const kytest::RgbaImage picture = kytest::makePicture(size.width, size.height, [](int x, int y) {
                // The unsigned products wrap and scatter the bits, so neighbouring pixels differ
                // strongly and a sample slightly off a texel's centre would blend in a visible
                // error. The top five bits lower alpha by up to 31, keeping it between 224 and
                // 255.
                const uint32_t n =
                    (static_cast<uint32_t>(x) * 2654435761u) ^ (static_cast<uint32_t>(y) * 40503u);
                return kytest::Rgba{static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8),
                                    static_cast<uint8_t>(n >> 16), static_cast<uint8_t>(255 - (n >> 27))};
            });
            const GLTexture input = fixture.texture(picture, bottomUp, true);
            Adjust effect(layer);
            for (const auto& [bit, value] : settings) effect.setSetting(bit, value);
            const kytest::RgbaImage drawn = fixture.render(effect, input);

            GLint filters[2] = {0, 0};
            // Read after the draw, so a filter that the effect changed and did not put back is
            // caught here. It also ensures that the pass below really samples linearly.
            gl->glBindTexture(GL_TEXTURE_2D, input.id());
            gl->glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filters[0]);
            gl->glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &filters[1]);
            gl->glBindTexture(GL_TEXTURE_2D, 0);
            EXPECT_EQ(filters[0], GL_LINEAR);
            EXPECT_EQ(filters[1], GL_LINEAR);

            // The same program, sampling linearly.
            Adjust::ProgramText text = Adjust::assemble(settings);
            std::unique_ptr<GLShader> program =
                makeQuadShader(std::move(text.vertex), std::move(text.fragment));
            GLRenderDestination target(size.width, size.height);
            target.bind();
            EffectQuad quad;
            ASSERT_TRUE(quad.bind(*program, input));
            // These are the uniforms the settings stand for, written by hand: brightness as it is,
            // contrast and saturation as 1 plus the setting, and hue 0.2 as 72 degrees in radians.
            // A change to how the effect derives them has to be repeated here.
            program->setUniform1f("brightness", 0.1f);
            program->setUniform1f("contrast", 1.1f);
            program->setUniform1f("saturation", 1.3f);
            program->setUniform1f("hueAdjust", 0.2f * 360.0f * degToRadFactor());
            quad.drawAndUnbind(*program);
            // Takes the target off the framebuffer binding before its texture is read back.
            gl->glBindFramebuffer(GL_FRAMEBUFFER, 0);
            const kytest::RgbaImage linear =
                kytest::texturePicture(target.texture(false), size.width, size.height);

            ASSERT_EQ(drawn.width(), linear.width());
            // Compared as a plain condition, so a mismatch prints the message and not the contents
            // of two large buffers.
            EXPECT_TRUE(drawn.pixels() == linear.pixels()) << "a pixel differs from linear sampling";
        }
    }
}

}  // namespace
