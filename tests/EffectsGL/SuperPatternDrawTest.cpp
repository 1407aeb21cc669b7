// The super pattern's pixels: the plain pattern, the dissolve, mirrored
// columns, a layer's picture in the cells, wipe angles and every program
// piece compiling.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Render/Core/TimeUnit.h"
#include "Render/Effects/SuperPattern.h"
#include "Render/GL/GLShader.h"
#include "tests/support/DrawTestRoot.h"
#include "tests/support/EffectDefinition.h"
#include "tests/support/EffectFixture.h"
#include "tests/support/GLCallCounter.h"
#include "tests/support/GLTestEnvironment.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ParsedJson.h"

using namespace KYVideoEngine::Core;
using kytest::DefinitionParameter;
using kytest::integerParameter;
using kytest::numberParameter;
using kytest::Rgba;
using kytest::textParameter;

namespace {

// Renders the super pattern effect on a 32 by 32 input and checks its pixels, its log output and
// how many programs it links. Parameters are given as indexed values, turned into a JSON
// definition and loaded into a fresh effect with its own owner layer for each drawing. The shared
// input is a flat opaque grey, so cells that come out clear can be told from an input passed
// through. Two cases build the effect themselves because they render several frames with one
// instance.
constexpr int kSize = 32;
constexpr Rgba kClear{0, 0, 0, 0};

class SuperPatternDraw : public ::testing::Test {
protected:
    void SetUp() override {
        if (!kytest::GLTestEnvironment::context()) GTEST_SKIP() << "no GL context";
        // Uploaded here and not in a member initialiser, because the upload needs the GL context
        // that the line before checks for.
        mInput = mFixture.texture(kytest::solidPicture(kSize, kSize, {9, 9, 9, 255}));
    }

    kytest::RgbaImage drawn(const std::vector<DefinitionParameter>& parameters) {
        // The counter gives each owner a name of its own, since one fixture serves several
        // drawings in a test.
        SuperPattern effect(mFixture.addLayer("owner-" + std::to_string(mOwners++), kSize, kSize));
        effect.load(kytest::parseJson(kytest::definitionJson("ZU_Super_Pattern", parameters)), nullptr);
        return mFixture.render(effect, mInput);
    }

    // Red squares filling 2 by 2 cells, with the dissolve and the opacity.
    std::vector<DefinitionParameter> squares(double transition) {
        // Parameters 1 and 2 are the columns and rows, so a cell is 32 / 2 = 16 pixels wide and
        // high. Parameter 12 is the progress of the dissolve, from 0 to 100.
        return {integerParameter(1, 2),          integerParameter(2, 2),
                integerParameter(3, 6),          DefinitionParameter{4, 6, "[1,0,0,1]"},
                integerParameter(6, 3),          integerParameter(10, 2),
                numberParameter(12, transition), numberParameter(33, 100)};
    }

    kytest::EffectFixture mFixture{kSize, kSize};
    GLTexture mInput;
    int mOwners = 0;
};

TEST_F(SuperPatternDraw, TheDissolveAtZeroIsThePlainPatternAndAtAHundredAffectsEveryCell) {
    const kytest::RgbaImage plain = drawn(squares(0));
    // Inside each cell (the squares' edges are smoothed over a pixel).
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // Keeps offsets 2 to 13 of each 16-pixel cell, a block of 12 by 12, and leaves out the
            // smoothed edges.
            if (x % 16 < 2 || x % 16 > 13 || y % 16 < 2 || y % 16 > 13) continue;
            ASSERT_TRUE(kytest::rgbaNear(kytest::pixelOf(plain, x, y), {255, 0, 0, 255})) << x << ", " << y;
        }
    }
    // Every cell affected: faded out entirely.
    const kytest::RgbaImage gone = drawn(squares(100));
    // Steps of 5 read 7 by 7 pixels at varying offsets, spread over all four cells. Clear also
    // means that the grey input does not show where the squares are gone.
    for (int y = 0; y < kSize; y += 5) {
        for (int x = 0; x < kSize; x += 5) EXPECT_TRUE(kytest::rgbaNear(kytest::pixelOf(gone, x, y), kClear));
    }
}

TEST_F(SuperPatternDraw, MirrorModeTwoMirrorsOddColumnsAndTheContentLayerFillsTheCells) {
    // Left half red, right half blue.
    mFixture.addPictureLayer("picture", kytest::makePicture(16, 16, [](int x, int) {
                                 return x < 8 ? Rgba{255, 0, 0, 255} : Rgba{0, 0, 255, 255};
                             }));
    // Two columns and one row make cells of 16 by 32. The picture's colour depends on x alone, so
    // row 10 can be read however the picture is fitted to the height.
    const std::vector<DefinitionParameter> cells = {integerParameter(1, 2), integerParameter(2, 1),
                                                    integerParameter(3, 11), textParameter(5, "picture"),
                                                    integerParameter(6, 3)};
    // Offsets 2 and 13 are read in both columns, which is 16 + 2 = 18 and 16 + 13 = 29 in the
    // second. Mode 1 repeats red then blue; mode 2 swaps them in column 1 and must leave column 0
    // alone.
    for (int mirror : {1, 2}) {
        std::vector<DefinitionParameter> p = cells;
        p.push_back(integerParameter(8, mirror));
        const kytest::RgbaImage out = drawn(p);
        EXPECT_TRUE(kytest::rgbaNear(kytest::pixelOf(out, 2, 10), {255, 0, 0, 255})) << mirror;
        EXPECT_TRUE(kytest::rgbaNear(kytest::pixelOf(out, 13, 10), {0, 0, 255, 255})) << mirror;
        const bool mirrored = mirror == 2;
        EXPECT_TRUE(kytest::rgbaNear(kytest::pixelOf(out, 18, 10),
                                     mirrored ? Rgba{0, 0, 255, 255} : Rgba{255, 0, 0, 255}))
            << mirror;
        EXPECT_TRUE(kytest::rgbaNear(kytest::pixelOf(out, 29, 10),
                                     mirrored ? Rgba{255, 0, 0, 255} : Rgba{0, 0, 255, 255}))
            << mirror;
    }
    // The layer's picture without a key: the blank texture.
    std::vector<DefinitionParameter> noKey = {integerParameter(3, 11), integerParameter(6, 3)};
    // Parameter 5, which names the layer, is left out, so the cells come out clear and the input
    // is not shown in their place.
    EXPECT_TRUE(kytest::picturesNear(drawn(noKey), kytest::solidPicture(kSize, kSize, kClear), 0));
}

TEST_F(SuperPatternDraw, WipeAnglesOutsideOneTurnDrawAsTheirReducedAngles) {
    // The transition stands at 50, halfway, where the wipe's direction can be seen in the picture.
    const auto wipe = [this](double angle) {
        return drawn({integerParameter(1, 8), integerParameter(2, 8), integerParameter(3, 1),
                      integerParameter(6, 3), integerParameter(10, 1), numberParameter(11, angle),
                      numberParameter(12, 50), numberParameter(13, 4), numberParameter(33, 100)});
    };
    // -10 + 360 = 350 and 400 - 360 = 40. Tolerance 0 asks for identical pixels.
    EXPECT_TRUE(kytest::picturesNear(wipe(-10), wipe(350), 0));
    EXPECT_TRUE(kytest::picturesNear(wipe(400), wipe(40), 0));
    // Without this check the two comparisons above would also pass for an effect that ignored the
    // angle.
    EXPECT_FALSE(kytest::picturesNear(wipe(40), wipe(350), 0)) << "the angle matters at all";
}

TEST_F(SuperPatternDraw, UnknownPiecesDrawTheInputWithOneWarning) {
    // Capturing starts before the effect exists, so a warning given while loading would count as
    // well as one given while drawing.
    kytest::LogCapture log;
    SuperPattern effect(mFixture.addLayer("owner", kSize, kSize));
    // Kind 12 is one past the highest kind, 11, that is compiled in the next test.
    effect.load(kytest::parseJson(kytest::definitionJson("ZU_Super_Pattern", {integerParameter(3, 12)})),
                nullptr);
    const kytest::RgbaImage picture = kytest::makePicture(kSize, kSize, [](int x, int y) {
        return Rgba{static_cast<uint8_t>(x * 8), static_cast<uint8_t>(y * 8), 77, 255};
    });
    const GLTexture input = mFixture.texture(picture);
    // One instance draws three frames, so a warning repeated on each frame would be counted three
    // times. The gradient input would reveal a shifted or flipped copy.
    for (int64_t frame = 0; frame < 3; ++frame) {
        EXPECT_TRUE(kytest::picturesNear(mFixture.render(effect, input, frame), picture, 0));
    }
    EXPECT_EQ(log.count("SuperPattern: content kind 12"), 1u);
}

TEST_F(SuperPatternDraw, EveryPieceCompilesAndOnlyPieceChangesRebuild) {
    // Every content piece with every fit piece, the affect and clip pieces
    // taking turns.
    for (int kind = 1; kind <= 11; ++kind) {
        for (int fit = 1; fit <= 4; ++fit) {
            // Kind 1 takes affect 1 with fit 1 and affect 2 with fit 2, so each kind and each fit
            // meets both affect pieces.
            const int affect = (kind + fit) % 2 == 0 ? 1 : 2;
            // Clip is off just for fit 4 with an odd kind, such as kind 3. The sum is then odd, so
            // these programs have affect 2.
            const bool clip = fit != 4 || kind % 2 == 0;
            GLShader shader(SuperPattern::vertexSource(),
                            SuperPattern::fragmentSource(kind, fit, affect, clip));
            shader.use();
            EXPECT_NE(shader.program(), 0u) << kind << " " << fit << " " << affect << " " << clip;
        }
    }
    SuperPattern effect(mFixture.addLayer("owner", kSize, kSize));
    // Frame 1 changes the colour and the transition, frame 2 the kind,
    // frame 3 the seed, frame 4 the affect mode.
    effect.load(kytest::parseJson(R"({"name":"ZU_Super_Pattern","data":[
        {"param_index":3,"type":10,"start_frame":0,"frames":5,"value":[1,1,2,2,2]},
        {"param_index":4,"type":6,"start_frame":0,"frames":5,"value":[[1,0,0,1],[0,1,0,1],[0,1,0,1],[0,1,0,1],[0,1,0,1]]},
        {"param_index":10,"type":10,"start_frame":0,"frames":5,"value":[2,2,2,2,1]},
        {"param_index":12,"type":5,"start_frame":0,"frames":5,"value":[0,10,10,10,10]},
        {"param_index":13,"type":5,"frames":1,"value":5},
        {"param_index":14,"type":10,"start_frame":0,"frames":5,"value":[0,0,0,7,7]}]})"),
                nullptr);
    // Created after the shaders above and after the load, so the counts cover the rendering alone.
    kytest::GLCallCounter counter;
    std::vector<size_t> links;
    for (int64_t frame = 0; frame < 5; ++frame) {
        mFixture.render(effect, mInput, frame);
        // The count is a running total: a frame that needs no new program repeats the number
        // before it.
        links.push_back(counter.links());
    }
    // Frame 0 links the first program. Frame 1 moves the transition from 0 to 10 and changes the
    // colour without a link, and so does the new seed in frame 3. Kind 2 in frame 2 and affect
    // mode 1 in frame 4 cost one link each. A value that became part of the program's source would
    // raise the totals.
    EXPECT_EQ(links, (std::vector<size_t>{1, 1, 2, 2, 3}));
}

}  // namespace
