// The transition kit's pixels: the two sides, the layer modes, the program
// per layer mode and the owner as the next picture.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Render/Core/TimeUnit.h"
#include "Render/Effects/TransitionKit.h"
#include "Render/Graph/RenderLayer.h"
#include "tests/support/EffectDefinition.h"
#include "tests/support/EffectFixture.h"
#include "tests/support/GLCallCounter.h"
#include "tests/support/GLTestEnvironment.h"
#include "tests/support/ParsedJson.h"

using namespace KYVideoEngine::Core;
using kytest::DefinitionParameter;
using kytest::numberParameter;
using kytest::textParameter;

namespace {

// The colour ramps below fit a byte at this size: the largest values are 15 * 16 = 240 and 15 * 15
// = 225. With a 17th column, 16 * 16 = 256 would wrap to 0 and columns would no longer be
// distinct.
constexpr int kSize = 16;

// Each column its own colour, opaque.
kytest::RgbaImage columns() {
    // Red and green follow the column and blue the row, so a shift along either axis changes the
    // pixels.
    return kytest::makePicture(kSize, kSize, [](int x, int y) {
        return kytest::Rgba{static_cast<uint8_t>(x * 16), static_cast<uint8_t>(255 - x * 12),
                            static_cast<uint8_t>(y * 8 + 40), 255};
    });
}

kytest::RgbaImage other() {
    return kytest::makePicture(kSize, kSize, [](int x, int y) {
        return kytest::Rgba{static_cast<uint8_t>(200 - y * 10), static_cast<uint8_t>(x * 15), 90, 255};
    });
}

// Half of kSize on each axis, which leaves the picture in place; it has to follow if kSize
// changes.
const DefinitionParameter kCentredAnchor{5, 3, "[8,8]"};

class TransitionKitDraw : public ::testing::Test {
protected:
    void SetUp() override {
        if (!kytest::GLTestEnvironment::context()) GTEST_SKIP() << "no GL context";
        mOwner = mFixture.addLayer("owner", kSize, kSize);
        mNext = mFixture.addPictureLayer("next", other());
    }

    // The list is taken by value because the name of the next layer is appended to it. A caller
    // that names its own next layer has that entry earlier in the list, and the last test expects
    // the earlier one to count.
    std::unique_ptr<TransitionKit> kit(std::vector<DefinitionParameter> parameters) {
        parameters.push_back(textParameter(1, "next"));
        auto effect = std::make_unique<TransitionKit>(mOwner);
        effect->load(kytest::parseJson(kytest::definitionJson("ZU_Transition_Kit", parameters)), nullptr);
        return effect;
    }

    kytest::RgbaImage drawn(const std::vector<DefinitionParameter>& parameters, bool inputBottomUp = false) {
        // Each call loads a new effect, so no program or setting carries over from one drawing to
        // the next.
        auto effect = kit(parameters);
        return mFixture.render(*effect, mFixture.texture(columns(), inputBottomUp));
    }

    kytest::EffectFixture mFixture{kSize, kSize};
    kytest::FixtureLayer* mOwner = nullptr;
    kytest::FixtureLayer* mNext = nullptr;
};

TEST_F(TransitionKitDraw, FactorZeroWithPeakCurvesShowsThePreviousPicture) {
    // Offsets, scales, turns, noise and lens at full strength: at factor 0
    // the peak curves hold them all at rest.
    const std::vector<DefinitionParameter> shaping = {
        numberParameter(3, 0),   kCentredAnchor,          numberParameter(6, 40),  numberParameter(9, 80),
        numberParameter(12, 90), numberParameter(16, 3),  numberParameter(17, 20), numberParameter(19, 7),
        numberParameter(23, 50), numberParameter(24, 30), numberParameter(29, 80), numberParameter(30, 25),
        numberParameter(31, -50)};
    for (bool bottomUp : {false, true}) {
        EXPECT_TRUE(kytest::picturesNear(drawn(shaping, bottomUp), columns(), 2)) << bottomUp;
    }
    // The next layer is updated even at factor 0, where nothing of it can be seen.
    EXPECT_GE(mNext->updates(), 1);
}

TEST_F(TransitionKitDraw, ALinearPositionCurveAtFactorOneShowsTheNextPictureAtRest) {
    // Parameter 3 gives the factor in percent, so 100 is factor 1. The offsets in parameters 6 and
    // 7 must have no effect left at that end.
    const kytest::RgbaImage out = drawn({numberParameter(3, 100), kCentredAnchor, numberParameter(6, 25),
                                         numberParameter(7, -50), numberParameter(8, 2)});
    EXPECT_TRUE(kytest::picturesNear(out, other(), 2));
}

TEST_F(TransitionKitDraw, LayerModesLeaveMovedOutPixelsTransparentTiledOrMirrored) {
    // The anchor a quarter in from the left lands on the centre: the
    // previous picture moves four pixels right.
    const DefinitionParameter anchor{5, 3, "[4,8]"};
    const kytest::RgbaImage picture = columns();
    for (int mode = 0; mode < 3; ++mode) {
        const kytest::RgbaImage out = drawn({numberParameter(2, mode + 1), numberParameter(3, 0), anchor});
        // The source column is x - 4, which is negative for the first four columns. At x = 0
        // tiling wraps -4 to 12, while mirroring at the left edge reads column 3; at x = 3 they
        // read 15 and 0. The parameter counts modes from 1, the loop from 0.
        const kytest::RgbaImage expected = kytest::makePicture(kSize, kSize, [&](int x, int y) {
            if (x >= 4) return kytest::pixelOf(picture, x - 4, y);
            if (mode == 0) return kytest::Rgba{0, 0, 0, 0};
            return kytest::pixelOf(picture, mode == 1 ? x + 12 : 3 - x, y);
        });
        EXPECT_TRUE(kytest::picturesNear(out, expected, 2)) << "layer mode " << mode;
    }
}

TEST_F(TransitionKitDraw, OnlyAChangeOfLayerModeRebuildsTheProgram) {
    auto effect = std::make_unique<TransitionKit>(mOwner);
    // The layer mode, parameter 2, changes once, between frames 1 and 2. The other animated values
    // change on every frame, so any of them built into the shader would raise the link count above
    // two: one for the first draw and one for the new mode.
    effect->load(kytest::parseJson(R"({"name":"ZU_Transition_Kit","data":[
        {"param_index":1,"type":9,"frames":1,"value":"next"},
        {"param_index":2,"type":5,"start_frame":0,"frames":6,"value":[1,1,2,2,2,2]},
        {"param_index":3,"type":5,"start_frame":0,"frames":6,"value":[0,10,20,30,40,50]},
        {"param_index":12,"type":5,"start_frame":0,"frames":6,"value":[0,5,10,15,20,25]},
        {"param_index":28,"type":6,"start_frame":0,"frames":6,
         "value":[[1,0,0,1],[0,1,0,1],[0,0,1,1],[1,1,0,1],[0,1,1,1],[1,0,1,1]]}]})"),
                 nullptr);
    const GLTexture input = mFixture.texture(columns());
    // Created after the load and the input texture, so that the six draws are what it counts.
    kytest::GLCallCounter counter;
    for (int64_t frame = 0; frame < 6; ++frame) mFixture.render(*effect, input, frame);
    EXPECT_EQ(counter.links(), 2u);
}

TEST_F(TransitionKitDraw, TheOwnerAsTheNextPictureIsItsInputWhenAdjustingElseItsSourceFrame) {
    kytest::FixtureLayer* owner = mFixture.addPictureLayer("self", other());
    const GLTexture input = mFixture.texture(columns());
    const std::vector<DefinitionParameter> showNext = {textParameter(1, "self"), numberParameter(3, 100),
                                                       kCentredAnchor, numberParameter(8, 2)};
    for (bool adjustment : {false, true}) {
        // The input holds columns() and the layer's own source holds other(), so the result tells
        // which of them was taken as the next picture.
        owner->setFlags(RenderLayer::kFlagAudioVideo | (adjustment ? RenderLayer::kFlagAdjustment : 0),
                        false);
        TransitionKit effect(owner);
        effect.load(kytest::parseJson(kytest::definitionJson("ZU_Transition_Kit", showNext)), nullptr);
        const kytest::RgbaImage out = mFixture.render(effect, input);
        EXPECT_TRUE(kytest::picturesNear(out, adjustment ? columns() : other(), 2)) << adjustment;
        // Unlike a separate next layer, the owner must not be updated from within its own effect,
        // nor ask for its source frames a second time.
        EXPECT_EQ(owner->updates(), 0);
        FrameRequestMap requests;
        effect.collectSourceFrames(TimeUnit(int64_t{0}, 25.0), requests);
        EXPECT_TRUE(requests.empty());
    }
    // A missing next layer fades towards transparency.
    const kytest::RgbaImage gone =
        drawn({textParameter(1, "nobody"), numberParameter(3, 100), kCentredAnchor});
    // At factor 1 nothing of the previous picture is left, so the result is exactly transparent
    // black and needs no tolerance.
    EXPECT_TRUE(kytest::picturesNear(gone, kytest::solidPicture(kSize, kSize, {0, 0, 0, 0}), 0));
}

}  // namespace
