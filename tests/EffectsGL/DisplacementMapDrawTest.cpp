// The displacement map's pixels: a neutral map, the map shown, the edge
// rules, the chromatic aberration and one program per map source.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Render/Core/TimeUnit.h"
#include "Render/Effects/DisplacementMap.h"
#include "Render/GL/GLShader.h"
#include "tests/support/DrawTestRoot.h"
#include "tests/support/EffectDefinition.h"
#include "tests/support/EffectFixture.h"
#include "tests/support/GLCallCounter.h"
#include "tests/support/GLTestEnvironment.h"
#include "tests/support/ParsedJson.h"

using namespace KYVideoEngine::Core;
using kytest::DefinitionParameter;
using kytest::numberParameter;
using kytest::Rgba;
using kytest::textParameter;

namespace {

// Draws DisplacementMap with known pictures and map layers, reads the pixels back and compares
// them with values worked out by hand. The drawn method adds the map-layer parameters, loads the
// effect from JSON and renders it once; the tests of changing map sources, of the pattern and of
// an owner that is its own map build the effect themselves. Parameters are addressed by index, and
// the map source counts from one in the JSON but from zero in mapSource().
constexpr int kSize = 16;

// Red rises by 16 and green falls by 12 per column, blue rises by 8 per row, so a shift along
// either axis shows. At 15 the values are 240, 75 and 160, within a byte.
kytest::RgbaImage columns() {
    return kytest::makePicture(kSize, kSize, [](int x, int y) {
        return Rgba{static_cast<uint8_t>(x * 16), static_cast<uint8_t>(255 - x * 12),
                    static_cast<uint8_t>(y * 8 + 40), 255};
    });
}

class DisplacementMapDraw : public ::testing::Test {
protected:
    void SetUp() override {
        if (!kytest::GLTestEnvironment::context()) GTEST_SKIP() << "no GL context";
    }

    // The effect with the map layer "map" (map source 2, one-based).
    kytest::RgbaImage drawn(kytest::EffectFixture& fixture, std::vector<DefinitionParameter> parameters,
                            const kytest::RgbaImage& input, bool linear = false) {
        parameters.push_back(numberParameter(2, 2));
        parameters.push_back(textParameter(16, "map"));
        // A fresh layer name per call lets one test draw repeatedly in one fixture: the edge test
        // gets owner-0 to owner-3.
        DisplacementMap effect(
            fixture.addLayer("owner-" + std::to_string(mOwners++), input.width(), input.height()));
        effect.load(kytest::parseJson(kytest::definitionJson("ZU_Displacement_Map", parameters)), nullptr);
        return fixture.render(effect, fixture.texture(input, false, linear));
    }

    int mOwners = 0;
};

TEST_F(DisplacementMapDraw, AMidGreyMapKeepsThePictureAndShowMapShowsIt) {
    kytest::EffectFixture fixture(kSize, kSize);
    fixture.addPictureLayer("map", kytest::solidPicture(kSize, kSize, {128, 128, 128, 255}));
    // Reflect on (the default), gamma 1.
    const kytest::RgbaImage kept =
        drawn(fixture, {numberParameter(19, 1), numberParameter(25, 30)}, columns());
    // 128 / 255 is 0.502, slightly above the middle, so the kept picture is compared with a
    // tolerance of 2 and not exactly.
    EXPECT_TRUE(kytest::picturesNear(kept, columns(), 2));
    const kytest::RgbaImage shown =
        drawn(fixture, {numberParameter(19, 1), numberParameter(21, 1)}, columns());
    EXPECT_TRUE(kytest::picturesNear(shown, kytest::solidPicture(kSize, kSize, {128, 128, 128, 255}), 1));
}

TEST_F(DisplacementMapDraw, EdgeTypesTreatPositionsOutsideThePicture) {
    kytest::EffectFixture fixture(kSize, kSize);
    // A white map: the full amount; scale 100 % keeps the size, the offset
    // of a quarter moves the picture four pixels right.
    fixture.addPictureLayer("map", kytest::solidPicture(kSize, kSize, {255, 255, 255, 255}));
    const kytest::RgbaImage picture = columns();
    for (int edge = 0; edge < 4; ++edge) {
        const kytest::RgbaImage out =
            drawn(fixture,
                  {numberParameter(19, 1), numberParameter(25, 25), numberParameter(29, 100),
                   numberParameter(30, 100), numberParameter(33, edge + 1)},
                  picture);
        const kytest::RgbaImage expected = kytest::makePicture(kSize, kSize, [&](int x, int y) {
            // Columns 4 to 15 take their colour from inside the picture, at x - 4, whatever the
            // edge type; only columns 0 to 3 tell the types apart.
            if (x >= 4) return kytest::pixelOf(picture, x - 4, y);
            switch (edge) {
                case 0:
                    return Rgba{0, 0, 0, 0};
                // Tiled: column 0 would read -4, which wraps to -4 + 16 = 12.
                case 1:
                    return kytest::pixelOf(picture, x + 12, y);
                // Mirrored: column 3 would read -1 and gets column 0, column 0 would read -4 and
                // gets column 3.
                case 2:
                    return kytest::pixelOf(picture, 3 - x, y);
                default:
                    return kytest::pixelOf(picture, 0, y);
            }
        });
        // A transparent pixel keeps its colour; only its alpha counts.
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                ASSERT_TRUE(kytest::rgbaNear(kytest::pixelOf(out, x, y), kytest::pixelOf(expected, x, y)))
                    << "edge type " << edge << " at (" << x << ", " << y << ")";
            }
        }
    }
}

TEST_F(DisplacementMapDraw, ChromaticAberrationMovesRedLessAndBlueFurther) {
    constexpr int kWide = 64;
    kytest::EffectFixture fixture(kWide, 4);
    fixture.addPictureLayer("map", kytest::solidPicture(kWide, 4, {255, 255, 255, 255}));
    // A grey ramp, tiled, moved three whole widths: green lands where it
    // started, red 0.03 widths short of it and blue 0.03 past it.
    const kytest::RgbaImage ramp = kytest::makePicture(kWide, 4, [](int x, int) {
        const auto v = static_cast<uint8_t>(x * 4);
        return Rgba{v, v, v, 255};
    });
    // The input is filtered linearly because 0.03 of 64 is 1.92 columns: red at x = 32 mixes
    // columns 33 and 34 into 0.08 * 132 + 0.92 * 136 = 135.68.
    const kytest::RgbaImage out =
        drawn(fixture,
              {numberParameter(19, 1), numberParameter(25, 300), numberParameter(29, 100),
               numberParameter(30, 100), numberParameter(33, 2), numberParameter(34, 10)},
              ramp, true);
    // These columns lie well inside the ramp; near its ends the offset of 1.92 columns would cross
    // the seam where 252 drops back to 0.
    for (int x : {24, 32, 40}) {
        const Rgba p = kytest::pixelOf(out, x, 2);
        EXPECT_NEAR(p[1], x * 4, 2) << x;
        // Red moved less to the right, so it shows a place further up the ramp, 1.92 * 4 = 7.68
        // levels above green.
        EXPECT_NEAR(p[0] - p[1], 7.68, 2.0) << x;
        EXPECT_NEAR(p[1] - p[2], 7.68, 2.0) << x;
    }
}

TEST_F(DisplacementMapDraw, EachMapSourceBuildsItsProgramOnceAndOthersDrawTheInput) {
    kytest::EffectFixture fixture(kSize, kSize);
    fixture.addPictureLayer("map", kytest::solidPicture(kSize, kSize, {128, 128, 128, 255}));
    DisplacementMap effect(fixture.addLayer("owner", kSize, kSize));
    // The map source alternates between 1 and 2 from frame to frame while parameter 25 grows from
    // 0 to 9, so ten frames ask for two programs but ten amounts.
    effect.load(kytest::parseJson(R"({"name":"ZU_Displacement_Map","data":[
        {"param_index":2,"type":5,"start_frame":0,"frames":10,"value":[1,2,1,2,1,2,1,2,1,2]},
        {"param_index":4,"type":10,"frames":1,"value":8},
        {"param_index":16,"type":9,"frames":1,"value":"map"},
        {"param_index":25,"type":5,"start_frame":0,"frames":10,"value":[0,1,2,3,4,5,6,7,8,9]}]})"),
                nullptr);
    const GLTexture input = fixture.texture(columns());
    kytest::GLCallCounter counter;
    for (int64_t frame = 0; frame < 10; ++frame) {
        fixture.render(effect, input, frame);
        EXPECT_EQ(effect.mapSource(), frame % 2) << "1 is the pattern, 2 the layer";
    }
    // Two links for ten draws: going back to an earlier source must find its program kept, and a
    // new value of parameter 25 must not link another.
    EXPECT_EQ(counter.links(), 2u);
    EXPECT_NE(effect.shader(0), nullptr);
    EXPECT_NE(effect.shader(1), nullptr);
    EXPECT_NE(effect.shader(0), effect.shader(1));

    // Map source 3 has no program of its own: the input unchanged.
    DisplacementMap unknown(fixture.addLayer("other", kSize, kSize));
    unknown.load(kytest::parseJson(kytest::definitionJson("ZU_Displacement_Map",
                                                          {numberParameter(2, 3), numberParameter(25, 50)})),
                 nullptr);
    // A tolerance of 0 asks for the very input, although parameter 25 is 50 and would show if some
    // map were applied.
    EXPECT_TRUE(kytest::picturesNear(fixture.render(unknown, input), columns(), 0));
}

TEST_F(DisplacementMapDraw, ThePatternMapDrawsAndTheOwnerAsItsMapIsNotUpdated) {
    kytest::EffectFixture fixture(kSize, kSize);
    DisplacementMap pattern(fixture.addLayer("owner", kSize, kSize));
    pattern.load(kytest::parseJson(kytest::definitionJson(
                     "ZU_Displacement_Map", {numberParameter(2, 1), kytest::integerParameter(4, 4),
                                             kytest::integerParameter(5, 4), numberParameter(21, 1)})),
                 nullptr);
    const kytest::RgbaImage map = fixture.render(pattern, fixture.texture(columns()));
    // Shown map: grey, opaque, not all one value.
    bool varies = false;
    // The diagonal changes column and row at each step, so a pattern that varies along just one
    // axis can still show more than one value.
    for (int x = 0; x < kSize; ++x) {
        const Rgba p = kytest::pixelOf(map, x, x);
        EXPECT_EQ(p[0], p[1]);
        EXPECT_EQ(p[3], 255);
        varies |= p[0] != kytest::pixelOf(map, 0, 0)[0];
    }
    EXPECT_TRUE(varies);

    kytest::FixtureLayer* self =
        fixture.addPictureLayer("self", kytest::solidPicture(kSize, kSize, {77, 77, 77, 255}));
    DisplacementMap own(self);
    own.load(kytest::parseJson(kytest::definitionJson(
                 "ZU_Displacement_Map",
                 {numberParameter(2, 2), textParameter(16, "self"), numberParameter(21, 1)})),
             nullptr);
    const kytest::RgbaImage shown = fixture.render(own, fixture.texture(columns()));
    // The map's 77 cannot be mistaken for the input, whose pixel at (3, 3) is (48, 219, 64).
    EXPECT_TRUE(kytest::rgbaNear(kytest::pixelOf(shown, 3, 3), {77, 77, 77, 255}));
    EXPECT_EQ(self->updates(), 0);
}

}  // namespace
