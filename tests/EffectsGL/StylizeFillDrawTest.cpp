// The halftone, the bricks, the engraving and the fill drawn on llvmpipe.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Render/Effects/HalfTone.h"
#include "Render/Effects/Lego.h"
#include "Render/Effects/MoneyFilter.h"
#include "Render/Effects/ZUFill.h"
#include "tests/support/DefinitionValues.h"
#include "tests/support/EffectDefinition.h"
#include "tests/support/EffectFixture.h"
#include "tests/support/GLTestEnvironment.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ParsedJson.h"

using namespace KYVideoEngine::Core;
using kytest::colourParameter;
using kytest::DefinitionParameter;
using kytest::numberParameter;
using kytest::pointParameter;

namespace {

// Draws a halftone, bricks, an engraving and a colour fill, mostly on solid pictures, so that a
// pixel's expected value follows from the parameters alone. A parameter list is first wrapped into
// a definition under the effect's own match name, then loaded and drawn like a ready definition.
// Each such draw uses a new effect; the test that counts program builds keeps one effect over
// several frames instead. Tests make their own fixture, since they need outputs of different
// sizes.
class StylizeFillDraw : public ::testing::Test {
protected:
    // The fixtures are made in the test bodies, so they come after this check and are not made
    // when there is no context.
    void SetUp() override {
        if (!kytest::GLTestEnvironment::context()) GTEST_SKIP() << "no GL context";
    }

    // The caller must name the effect's type, as it cannot be deduced from the arguments. The
    // layer gets the picture's size, so points in a definition count in the picture's pixels.
    template <class Effect>
    kytest::RgbaImage drawn(kytest::EffectFixture& fixture, const std::string& definition,
                            const kytest::RgbaImage& picture, bool bottomUp = false) {
        Effect effect(fixture.addLayer("owner", picture.width(), picture.height()));
        effect.load(kytest::parseJson(definition), nullptr);
        return fixture.render(effect, fixture.texture(picture, bottomUp));
    }
    // Taking the name from the effect's class keeps the definition and the effect that loads it
    // from disagreeing.
    template <class Effect>
    kytest::RgbaImage drawn(kytest::EffectFixture& fixture,
                            const std::vector<DefinitionParameter>& parameters,
                            const kytest::RgbaImage& picture, bool bottomUp = false) {
        return drawn<Effect>(fixture, kytest::definitionJson(Effect::kMatchName, parameters), picture,
                             bottomUp);
    }
};

std::vector<DefinitionParameter> halftone(double range, double rotation, bool hideBackground = false) {
    // Parameter 1 is the grid size, 3 the origin the grid turns about, 4 the dots' colour and 5
    // the background: 0.2, 0.4 and 0.6 of 255 are the 51, 102 and 153 that the tests expect.
    return {numberParameter(1, 20),
            numberParameter(2, rotation),
            pointParameter(3, 32, 32),
            colourParameter(4, "[0,0,0,1]"),
            colourParameter(5, "[0.2,0.4,0.6,1]"),
            numberParameter(6, hideBackground ? 1 : 0),
            numberParameter(7, 1),
            numberParameter(8, range)};
}

TEST_F(StylizeFillDraw, HalftoneWithoutRangeOrSizeShowsTheBackgroundOnly) {
    kytest::EffectFixture fixture(64, 64);
    const kytest::RgbaImage grey = kytest::solidPicture(64, 64, {128, 128, 128, 255});
    const kytest::RgbaImage background = kytest::solidPicture(64, 64, {51, 102, 153, 255});
    EXPECT_TRUE(kytest::picturesNear(drawn<HalfTone>(fixture, halftone(0, 0), grey), background));
    // With neither dots nor background nothing is left, so the alpha of the whole picture adds up
    // to 0.
    EXPECT_EQ(drawn<HalfTone>(fixture, halftone(0, 0, true), grey).alphaSum(), 0u);
    std::vector<DefinitionParameter> noSize = halftone(100, 0);
    // Index 0 is the place in the list, which holds parameter 1; the list's order matters here.
    noSize[0] = numberParameter(1, 0);
    EXPECT_TRUE(kytest::picturesNear(drawn<HalfTone>(fixture, noSize, grey), background));
    // Full range: pure black gives weight 1, which is cut, so no dot.
    EXPECT_TRUE(kytest::picturesNear(
        drawn<HalfTone>(fixture, halftone(100, 0), kytest::solidPicture(64, 64, {0, 0, 0, 255})),
        background));
}

TEST_F(StylizeFillDraw, HalftoneRotationTurnsTheGridAboutTheOrigin) {
    kytest::EffectFixture fixture(64, 64);
    // The grey is even, so the dots are all of one size and only their places depend on the
    // rotation.
    const kytest::RgbaImage grey = kytest::solidPicture(64, 64, {128, 128, 128, 255});
    const kytest::Rgba dot{0, 0, 0, 255};
    const kytest::Rgba background{51, 102, 153, 255};
    // Unturned, a dot of radius 6 lies 10 pixels right of and above the
    // origin; turned by 45 degrees, one lies 14 pixels straight above it.
    const kytest::RgbaImage straight = drawn<HalfTone>(fixture, halftone(100, 0), grey);
    // With a grid of 20 the dot's centre is half a cell from the origin each way, at (42, 22), and
    // this pixel touches it.
    EXPECT_TRUE(kytest::rgbaNear(kytest::pixelOf(straight, 41, 21), dot));
    // This pixel's centre is about 11 from that dot and 10 from the one at (22, 22), both more
    // than the radius of 6.
    EXPECT_TRUE(kytest::rgbaNear(kytest::pixelOf(straight, 31, 17), background));
    const kytest::RgbaImage turned = drawn<HalfTone>(fixture, halftone(100, 45), grey);
    // The centre keeps its distance of 10 * 1.414, about 14.1, so turning by 45 degrees brings it
    // to about (32, 17.9).
    EXPECT_TRUE(kytest::rgbaNear(kytest::pixelOf(turned, 31, 17), dot));
    EXPECT_TRUE(kytest::rgbaNear(kytest::pixelOf(turned, 41, 21), background));
    // Hidden background: opaque dots on transparency.
    const kytest::RgbaImage hidden = drawn<HalfTone>(fixture, halftone(100, 0, true), grey);
    EXPECT_TRUE(kytest::rgbaNear(kytest::pixelOf(hidden, 41, 21), dot));
    // Between the dots alpha is 0, where the same pixel showed the background before.
    EXPECT_EQ(kytest::pixelOf(hidden, 31, 17)[3], 0);
}

TEST_F(StylizeFillDraw, BricksShadeTheirColourAndKeepItsAlpha) {
    kytest::EffectFixture fixture(40, 40);
    // Bricks of 20 divide the 40 by 40 picture into two by two, so column 19 ends the first brick
    // and column 20 begins the second.
    const std::vector<DefinitionParameter> bricks = {numberParameter(1, 20)};
    const kytest::RgbaImage out =
        drawn<Lego>(fixture, bricks, kytest::solidPicture(40, 40, {100, 150, 200, 255}));
    // Away from the stud and the borders: the brick's own colour.
    EXPECT_TRUE(kytest::rgbaNear(kytest::pixelOf(out, 20, 0), {100, 150, 200, 255}));
    // The right and the bottom border darken it by 12 %.
    EXPECT_TRUE(kytest::rgbaNear(kytest::pixelOf(out, 19, 0), {88, 132, 176, 255}));
    // Row 39 is the bottom border of the lower bricks: 100, 150 and 200 times 0.88 give 88, 132
    // and 176.
    EXPECT_TRUE(kytest::rgbaNear(kytest::pixelOf(out, 20, 39), {88, 132, 176, 255}));
    // A solid input gives a picture that is not solid, so the shading has really been drawn.
    EXPECT_GT(out.meanAbsDiff(kytest::solidPicture(40, 40, {100, 150, 200, 255})), 1.0);
    // The shading must not add alpha of its own: a transparent picture stays transparent, studs
    // and borders included.
    EXPECT_EQ(drawn<Lego>(fixture, bricks, kytest::solidPicture(40, 40, {100, 150, 200, 0})).alphaSum(), 0u);
}

TEST_F(StylizeFillDraw, EngravingAtThresholdZeroIsPaperAtThePicturesAlpha) {
    kytest::EffectFixture fixture(32, 32);
    const kytest::RgbaImage picture = kytest::solidPicture(32, 32, {50, 100, 150, 128});
    // At threshold 0 no line is drawn, so the white paper is all there is, and it keeps the
    // picture's alpha of 128.
    EXPECT_TRUE(kytest::picturesNear(drawn<MoneyFilter>(fixture, {numberParameter(3, 0)}, picture),
                                     kytest::solidPicture(32, 32, {255, 255, 255, 128})));
    // Setting parameter 7 takes the paper away too, which leaves nothing at all.
    EXPECT_EQ(drawn<MoneyFilter>(fixture, {numberParameter(3, 0), numberParameter(7, 1)}, picture).alphaSum(),
              0u);

    // Full threshold on black: black lines of every layer on white paper.
    const kytest::RgbaImage lines =
        drawn<MoneyFilter>(fixture,
                           {numberParameter(1, 20), numberParameter(2, 3), numberParameter(3, 100),
                            colourParameter(4, "[0,0,0,1]")},
                           kytest::solidPicture(32, 32, {0, 0, 0, 255}));
    int black = 0;
    for (int y = 0; y < 32; ++y) {
        // The lines are black and the paper white, so the red channel alone tells them apart.
        for (int x = 0; x < 32; ++x) black += kytest::pixelOf(lines, x, y)[0] < 20 ? 1 : 0;
    }
    // More than 256 of the 1024 pixels must be dark, but not all of them: paper has to remain
    // between the lines.
    EXPECT_GT(black, 32 * 32 / 4);
    EXPECT_LT(black, 32 * 32);
}

TEST_F(StylizeFillDraw, SolidReplaceGivesTheColourAtThePicturesAlpha) {
    kytest::EffectFixture fixture(16, 16);
    const kytest::RgbaImage picture = kytest::solidPicture(16, 16, {10, 200, 30, 128});
    // Parameter 1 is the fill's type and 10 its mode. The fill's colour is opaque, so the expected
    // alpha of 128 can only come from the picture.
    EXPECT_TRUE(kytest::picturesNear(
        drawn<ZUFill>(fixture,
                      {numberParameter(1, 1), numberParameter(10, 6), colourParameter(2, "[1,0,0,1]")},
                      picture),
        kytest::solidPicture(16, 16, {255, 0, 0, 128})));
    // Normal mode over a transparent picture: transparent black, not a
    // division by zero.
    const kytest::RgbaImage clear = drawn<ZUFill>(
        fixture, {numberParameter(1, 1), numberParameter(10, 1), colourParameter(2, "[1,0,0,1]")},
        kytest::solidPicture(16, 16, {10, 200, 30, 0}));
    // A tolerance of 0 also rules out a trace of the fill's red under the zero alpha.
    EXPECT_TRUE(kytest::picturesNear(clear, kytest::solidPicture(16, 16, {0, 0, 0, 0}), 0));
}

std::vector<DefinitionParameter> blackToWhite(int type) {
    // The list carries both a line from (0, 0) to (100, 0) and a circle of radius 50 about (50,
    // 4), so it serves the linear type 2 and the radial type 3 alike. The mode must stay second,
    // because a later test replaces it by its place.
    return {numberParameter(1, type), numberParameter(10, 1),    numberParameter(11, 1),
            pointParameter(3, 0, 0),  pointParameter(4, 100, 0), colourParameter(13, "[0,0,0,1]"),
            numberParameter(14, 100), numberParameter(15, 0),    colourParameter(18, "[1,1,1,1]"),
            numberParameter(19, 100), numberParameter(20, 100),  numberParameter(5, 50),
            pointParameter(6, 50, 4), pointParameter(9, 50, 4)};
}

TEST_F(StylizeFillDraw, LinearFillIsHalfWayHalfWayAlong) {
    kytest::EffectFixture fixture(100, 8);
    const kytest::RgbaImage white = kytest::solidPicture(100, 8, {255, 255, 255, 255});
    // The gradient runs along x only, so the row order of the input must make no difference.
    for (bool bottomUp : {false, true}) {
        const kytest::RgbaImage out = drawn<ZUFill>(fixture, blackToWhite(2), white, bottomUp);
        for (int y = 0; y < 8; ++y) {
            // Pixel 50 has its centre at 50.5 of 100, which gives about 129; the two ends likewise
            // come to about 1 and 254. The comparison allows for this half pixel.
            EXPECT_TRUE(kytest::rgbaNear(kytest::pixelOf(out, 50, y), {128, 128, 128, 255})) << y;
            EXPECT_TRUE(kytest::rgbaNear(kytest::pixelOf(out, 0, y), {0, 0, 0, 255})) << y;
            EXPECT_TRUE(kytest::rgbaNear(kytest::pixelOf(out, 99, y), {255, 255, 255, 255})) << y;
        }
    }
    // Radial about (50, 4) with radius 50: black at the focus in the middle.
    const kytest::RgbaImage radial = drawn<ZUFill>(fixture, blackToWhite(3), white);
    EXPECT_TRUE(kytest::rgbaNear(kytest::pixelOf(radial, 50, 4), {0, 0, 0, 255}, 3));
    // The centre of pixel 95 is about 45.5 from the focus, and 45.5 / 50 of 255 is about 232.
    EXPECT_GT(kytest::pixelOf(radial, 95, 4)[0], 230);
}

TEST_F(StylizeFillDraw, FillRebuildsForATypeOrModeChangeOnly) {
    kytest::EffectFixture fixture(16, 16);
    // The effect is held here for the whole test, since a new one for each frame would build its
    // program every time.
    ZUFill fill(fixture.addLayer("owner", 16, 16));
    fill.load(kytest::parseJson(R"({"name":"ZU_Fill","data":[
        {"param_index":1,"type":5,"frames":5,"value":[2,2,2,3,3]},
        {"param_index":10,"type":5,"frames":5,"value":[1,1,1,1,2]},
        {"param_index":11,"type":5,"frames":1,"value":1},
        {"param_index":13,"type":6,"frames":3,"value":[[1,0,0,1],[0,1,0,1],[0,0,1,1]]},
        {"param_index":15,"type":5,"frames":3,"value":[0,20,40]}]})"),
              nullptr);
    const GLTexture input = fixture.texture(kytest::solidPicture(16, 16, {200, 200, 200, 255}));
    for (int64_t frame = 0; frame < 3; ++frame) fixture.render(fill, input, frame);
    // Colour and stop position change in each of these three frames while type and mode stay at 2
    // and 1, so the first build serves them all.
    EXPECT_EQ(fill.programBuilds(), 1);
    fixture.render(fill, input, 3);
    // In frame 3 the type goes from 2 to 3, which needs another program.
    EXPECT_EQ(fill.programBuilds(), 2);
    fixture.render(fill, input, 4);
    fixture.render(fill, input, 5);
    // Frame 4 changes the mode from 1 to 2 and causes the third build. Frame 5 lies past the last
    // value, and the count shows that it builds nothing more.
    EXPECT_EQ(fill.programBuilds(), 3);
}

TEST_F(StylizeFillDraw, EveryFillTypeAndModeLinks) {
    // Made before the fixture and the effects, so that errors logged while their programs are
    // built are counted too.
    kytest::LogCapture log;
    kytest::EffectFixture fixture(8, 8);
    const kytest::RgbaImage picture = kytest::solidPicture(8, 8, {100, 50, 200, 255});
    for (int type = 1; type <= 4; ++type) {
        for (int mode = 1; mode <= 6; ++mode) {
            std::vector<DefinitionParameter> parameters = blackToWhite(type);
            // Index 1 is where blackToWhite puts parameter 10, the mode.
            parameters[1] = numberParameter(10, mode);
            // The picture is opaque, so a sum of 0 would mean that this pair of type and mode drew
            // nothing; the message names the pair.
            EXPECT_GT(drawn<ZUFill>(fixture, parameters, picture).alphaSum(), 0u) << type << " " << mode;
        }
    }
    // Read after the 24 pairs have been drawn, so a single logged error in one of them fails the
    // test.
    EXPECT_EQ(log.count("error"), 0u);
}

}  // namespace
