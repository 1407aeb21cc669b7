// The colour effects drawn on llvmpipe against CPU models of their formulas,
// within 2/255.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "Render/Effects/LevelAdjustment.h"
#include "Render/Graph/RenderEffect.h"
#include "tests/support/DrawTestRoot.h"
#include "tests/support/EffectFixture.h"
#include "tests/support/GLTestEnvironment.h"
#include "tests/support/ParsedJson.h"

using namespace KYVideoEngine::Core;
using kytest::Colour;

namespace {

// The weights add up to 1, so a grey keeps its value as its luminance.
constexpr float kLumR = 0.2125f, kLumG = 0.7154f, kLumB = 0.0721f;

float luminance(const Colour& c) {
    return c.r * kLumR + c.g * kLumG + c.b * kLumB;
}

// Gives a at t = 0 and b at t = 1, and blends alpha as well. A caller that wants alpha kept passes
// the same alpha in both colours.
Colour mixed(const Colour& a, const Colour& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// The YIQ hue rotation of the hue effect.
Colour hueRotated(const Colour& c, float degrees) {
    const float y = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
    float i = 0.595716f * c.r - 0.274453f * c.g - 0.321263f * c.b;
    float q = 0.211456f * c.r - 0.522591f * c.g + 0.31135f * c.b;
    // The angle is subtracted, and whole turns drop out: -30 and 330 degrees end at the same hue,
    // as two of the cases below check.
    const float hue = std::atan2(q, i) - std::fmod(degrees, 360.0f) * 0.017453292f;
    const float chroma = std::sqrt(i * i + q * q);
    // The length of (i, q) and the luma y stay as they were, so the rotation changes the hue
    // alone. The result is not clamped here and may leave 0 to 1.
    i = chroma * std::cos(hue);
    q = chroma * std::sin(hue);
    return {y + 0.9563f * i + 0.6210f * q, y - 0.2721f * i - 0.6474f * q, y - 1.1070f * i + 1.7046f * q, c.a};
}

// A swatch of colours: the ones the cases name first, then a spread.
kytest::RgbaImage swatch() {
    return kytest::makePicture(8, 8, [](int x, int y) {
        // The first row holds the named colours, so case n is pixel (n, 0), which is how the tests
        // below address them.
        const int i = y * 8 + x;
        switch (i) {
            case 0:
                return kytest::Rgba{128, 128, 128, 255};
            case 1:
                return kytest::Rgba{51, 102, 153, 255};
            case 2:
                return kytest::Rgba{64, 64, 64, 255};
            case 3:
                return kytest::Rgba{191, 191, 191, 128};
            default:
                // The products wrap at 256 to scatter the colours. Alpha falls from 251 to 192, so
                // no pixel of the swatch is fully transparent.
                return kytest::Rgba{static_cast<uint8_t>(i * 37 % 256), static_cast<uint8_t>(i * 91 % 256),
                                    static_cast<uint8_t>(i * 53 % 256), static_cast<uint8_t>(255 - i)};
        }
    });
}

class ColourEffectsDraw : public ::testing::Test {
protected:
    void SetUp() override {
        if (!kytest::GLTestEnvironment::context()) GTEST_SKIP() << "no GL context";
    }

    // The effect of the match name, loaded from the entry, drawn over the
    // swatch (stored either way up) on a layer of the swatch's size.
    kytest::RgbaImage drawn(const std::string& name, const std::string& entry, bool bottomUp = false,
                            const std::function<void(RenderEffect&)>& setUp = {}) {
        // The counter gives each layer a name of its own, since one test draws many effects on the
        // same fixture.
        kytest::FixtureLayer* layer = mFixture.addLayer("owner-" + std::to_string(mLayers++), 8, 8);
        std::unique_ptr<RenderEffect> effect(RenderEffect::create(name, layer));
        // An unknown match name gives an empty picture in place of a null dereference.
        if (!effect) return {};
        effect->load(kytest::parseJson(entry), nullptr);
        // Runs after load, so the values it sets win over those of the entry.
        if (setUp) setUp(*effect);
        return mFixture.render(*effect, mFixture.texture(swatch(), bottomUp));
    }

    kytest::EffectFixture mFixture{8, 8};
    int mLayers = 0;
};

TEST_F(ColourEffectsDraw, MatchTheirFormulas) {
    struct Case {
        const char* name;
        const char* entry;
        // Maps one input colour, with channels from 0 to 1, to the expected output colour.
        std::function<Colour(Colour)> reference;
    };
    const Case cases[] = {
        {"ZU_Gamma", R"({"data":2})",
         [](Colour c) {
             return Colour{c.r * c.r, c.g * c.g, c.b * c.b, c.a};
         }},
        {"ZU_Contrast", R"({"data":[1,0]})", [](Colour c) { return c; }},
        {"ZU_Contrast", R"({"data":[0,0]})",
         [](Colour c) {
             return Colour{0.5f, 0.5f, 0.5f, c.a};
         }},
        {"ZU_Contrast", R"({"data":[2,10]})",
         [](Colour c) {
             // A slope of 2 around the middle grey, then a brightness of 10 percent: 0.6 becomes
             // 0.2 + 0.5 + 0.1 = 0.8.
             const auto f = [](float v) { return (v - 0.5f) * 2.0f + 0.5f + 0.1f; };
             return Colour{f(c.r), f(c.g), f(c.b), c.a};
         }},
        // No data: brightness 100 whites every channel, alpha kept.
        {"ZU_Contrast", R"({})",
         [](Colour c) {
             return Colour{1, 1, 1, c.a};
         }},
        {"ZU_Hue_And_Saturation", R"({"data":[-30,1]})", [](Colour c) { return hueRotated(c, -30.0f); }},
        {"ZU_Hue_And_Saturation", R"({"data":[330,1]})", [](Colour c) { return hueRotated(c, -30.0f); }},
        {"ZU_Hue_And_Saturation", R"({"data":[0,0]})",
         [](Colour c) {
             // Even a turn of zero goes through the rounded YIQ factors, so the model takes the
             // same path before it drops the saturation.
             const float l = luminance(hueRotated(c, 0.0f));
             return Colour{l, l, l, c.a};
         }},
        {"ZU_Color_Channel_Adjustment", R"({"data":[1,0,-1,1]})",
         [](Colour c) {
             // A positive amount moves a channel towards 1 and a negative one towards 0, so 1 and
             // -1 reach the ends. The last number is 1, which keeps the colour.
             return Colour{1, c.g, 0, c.a};
         }},
        {"ZU_Color_Channel_Adjustment", R"({"data":[0.5,0,0,0]})",
         [](Colour c) {
             // Red goes half of the way to 1: 0.2 becomes 0.6. The last number is 0, so the result
             // is then reduced to its luminance.
             const float l = luminance(Colour{c.r + (1 - c.r) * 0.5f, c.g, c.b, c.a});
             return Colour{l, l, l, c.a};
         }},
        {"ZU_Level_Adjustment", R"({})", [](Colour c) { return c; }},
        // Without data: the luminance grey of black to white.
        {"ADBE Tint", R"({})",
         [](Colour c) {
             const float l = luminance(c);
             return Colour{l, l, l, c.a};
         }},
        {"ADBE Tint", R"({"data":[1,0,0,1,0,0,1,1,0.5]})",
         [](Colour c) {
             // Black is mapped to red and white to blue, which gives (1 - l, 0, l). The final 0.5
             // mixes that evenly with the input.
             const float l = luminance(c);
             return mixed(c, Colour{1 - l, 0, l, c.a}, 0.5f);
         }},
        {"ADBE Tritone", R"({})", [](Colour c) { return c; }},
        {"ADBE Tritone", R"({"data":[0,0,0,1,0.5,0.5,0.5,1,1,1,1,1,0]})",
         [](Colour c) {
             // Black, middle grey and white as the three tones lie on a straight line, so the
             // toned colour equals the luminance. The closing 0 leaves nothing of the original
             // colour in it.
             const float l = luminance(c);
             return Colour{l, l, l, c.a};
         }},
        {"ADBE Remove Color Matting", R"({"data":[1,1,1,1]})",
         [](Colour c) {
             // Undoes a blend over white, v = a * f + (1 - a), by solving for f. At alpha 0 there
             // is nothing to recover and the division has to be avoided.
             const auto f = [&c](float v) { return c.a > 0 ? (v - (1 - c.a)) / c.a : v; };
             return Colour{f(c.r), f(c.g), f(c.b), c.a};
         }},
        {"ZU_Vignette", R"({})", [](Colour c) { return c; }},
    };
    const kytest::RgbaImage input = swatch();
    for (const Case& c : cases) {
        // The rows may be stored either way up, and the picture must come out the same.
        for (bool bottomUp : {false, true}) {
            EXPECT_TRUE(kytest::picturesNear(drawn(c.name, c.entry, bottomUp),
                                             kytest::mapPicture(input, c.reference)))
                << c.name << " " << c.entry << (bottomUp ? " (bottom-up input)" : "");
        }
    }
}

TEST_F(ColourEffectsDraw, NamedValuesLandWhereTheyShould) {
    // Gamma 2 maps 0.5 to 0.25; channel (1, 0, -1) turns (0.2, 0.4, 0.6)
    // into (1, 0.4, 0); matte removal with white halves (0.75, 0.5) to 0.5.
    EXPECT_TRUE(
        kytest::rgbaNear(kytest::pixelOf(drawn("ZU_Gamma", R"({"data":2})"), 0, 0), {64, 64, 64, 255}));
    EXPECT_TRUE(kytest::rgbaNear(
        kytest::pixelOf(drawn("ZU_Color_Channel_Adjustment", R"({"data":[1,0,-1,1]})"), 1, 0),
        {255, 102, 0, 255}));
    EXPECT_TRUE(
        kytest::rgbaNear(kytest::pixelOf(drawn("ADBE Remove Color Matting", R"({"data":[1,1,1,1]})"), 3, 0),
                         {128, 128, 128, 128}));
    // Tritone at factor 0 keeps a luminance-0.25 grey.
    EXPECT_TRUE(kytest::rgbaNear(
        kytest::pixelOf(drawn("ADBE Tritone", R"({"data":[0,0,0,1,0.5,0.5,0.5,1,1,1,1,1,0]})"), 2, 0),
        {64, 64, 64, 255}));
}

TEST_F(ColourEffectsDraw, LevelsMoveOnlyWhatTheySet) {
    const auto levels = [](float a, float b, float c) {
        // The values are captured by copy, because the lambda outlives this call. The cast holds
        // only for an effect created as ZU_Level_Adjustment.
        return [=](RenderEffect& effect) { static_cast<LevelAdjustment&>(effect).setLevels(a, b, c); };
    };
    // Black point 0.2 and white point 0.8 stretch a span of 0.6 to the full range: 0.35 becomes
    // 0.25, and anything beyond the points is clamped. The middle value of 1 adds no curve.
    const auto stretch = [](float v) { return std::fmin(std::fmax(v - 0.2f, 0.0f) / 0.6f, 1.0f); };
    EXPECT_TRUE(kytest::picturesNear(drawn("ZU_Level_Adjustment", "{}", false, levels(0.2f, 1.0f, 0.8f)),
                                     kytest::mapPicture(swatch(), [&](Colour c) {
                                         return Colour{stretch(c.r), stretch(c.g), stretch(c.b), c.a};
                                     })));
    const auto red = [](RenderEffect& effect) {
        // The 2 is the one value that changes the picture. It acts as the exponent 1 / 2, so a red
        // of 0.25 becomes 0.5 while green and blue stay.
        static_cast<LevelAdjustment&>(effect).setRedLevels(0.0f, 2.0f, 1.0f, 0.0f, 1.0f);
    };
    EXPECT_TRUE(kytest::picturesNear(drawn("ZU_Level_Adjustment", "{}", true, red),
                                     kytest::mapPicture(swatch(), [](Colour c) {
                                         return Colour{std::sqrt(c.r), c.g, c.b, c.a};
                                     })));
    // 0.5 stays, 0.2 goes to 0 (pixel 0 is 0.5 grey).
    EXPECT_TRUE(kytest::rgbaNear(
        kytest::pixelOf(drawn("ZU_Level_Adjustment", "{}", false, levels(0.2f, 1.0f, 0.8f)), 0, 0),
        {128, 128, 128, 255}));
    // Equal black and white points and a zero middle give defined pixels.
    const auto flat = [](RenderEffect& effect) {
        static_cast<LevelAdjustment&>(effect).setLevels(0.5f, 0.0f, 0.5f);
    };
    EXPECT_TRUE(kytest::picturesNear(drawn("ZU_Level_Adjustment", "{}", false, flat),
                                     kytest::mapPicture(swatch(),
                                                        [](Colour c) {
                                                            const auto f = [](float v) {
                                                                // With no span between the points the stretch turns
                                                                // into a step at 0.5. The swatch's 128 is 0.502 and
                                                                // goes to 1.
                                                                return v > 0.5f ? 1.0f : 0.0f;
                                                            };
                                                            return Colour{f(c.r), f(c.g), f(c.b), c.a};
                                                        }),
                                     2));
}

TEST_F(ColourEffectsDraw, VignetteFadesBetweenItsRadiiAroundTheContentCentre) {
    // A larger picture than the shared 8 by 8 fixture, so that the fade has pixels on both sides
    // of each radius.
    kytest::EffectFixture fixture(64, 64);
    kytest::FixtureLayer* layer = fixture.addLayer("owner");
    std::unique_ptr<RenderEffect> vignette(RenderEffect::create("ZU_Vignette", layer));
    // The data holds the centre (32, 32), the colour red and, at the end, the radii 30 and 60 as
    // percentages of the picture's size.
    vignette->load(kytest::parseJson(R"({"data":[32,32,1,0,0,0.2,30,60]})"), nullptr);
    const kytest::RgbaImage input = kytest::solidPicture(64, 64, {0, 0, 255, 128});
    for (bool bottomUp : {false, true}) {
        const kytest::RgbaImage out = fixture.render(*vignette, fixture.texture(input, bottomUp));
        ASSERT_EQ(out.width(), 64);
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                // Measured from the pixel's centre as a fraction of the side. The corners reach
                // about 0.70, so some pixels do lie beyond the outer radius of 0.6.
                const float d = std::hypot((x + 0.5f) / 64.0f - 0.5f, (y + 0.5f) / 64.0f - 0.5f);
                // The limits stand 0.01 clear of the radii, and the fade between them is not
                // checked.
                if (d < 0.29f) {
                    ASSERT_TRUE(kytest::rgbaNear(kytest::pixelOf(out, x, y), {0, 0, 255, 128}))
                        << x << ", " << y;
                } else if (d > 0.61f) {
                    // Beyond the outer radius the vignette's colour replaces the input altogether:
                    // alpha rises from 128 to 255 along with it.
                    ASSERT_TRUE(kytest::rgbaNear(kytest::pixelOf(out, x, y), {255, 0, 0, 255}))
                        << x << ", " << y;
                }
            }
        }
    }
}

}  // namespace
