// The transition kit's arithmetic without GL: curves, the noise read from
// the digits of pi and the side transforms.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "Render/Core/TimeUnit.h"
#include "Render/Effects/PiDigits.h"
#include "Render/Effects/TransitionKit.h"
#include "tests/support/EffectDefinition.h"
#include "tests/support/EffectFixture.h"
#include "tests/support/ParsedJson.h"

using namespace KYVideoEngine::Core;
using kytest::numberParameter;

namespace {

// Checks the kit's number work from the bottom up. The digit table feeds digitNoise(), which turns
// six digits into a value for a seed, and smoothNoise() blends the results of neighbouring seeds
// over time. Curve weights then scale how far a transition's factor moves each picture. The
// fixture's kit() loads a definition and updates it to frame 3, after which sideTransform() and
// computeUniforms() are asked about that same time.
TEST(TransitionKitNoise, TheDigitTableIsPiToTenThousandAndTwentyOnePlaces) {
    EXPECT_EQ(std::strlen(kPiDigits), kPiDigitCount);
    EXPECT_EQ(std::string(kPiDigits, 20), "31415926535897932384");
    // Place 174 is where the digits for seed 1 begin, so a shifted table would change the noise
    // checked below.
    EXPECT_EQ(std::string(kPiDigits + 174, 6), "110555");
    // The last ten digits of the first 10,021 places.
    EXPECT_EQ(std::string(kPiDigits + kPiDigitCount - 10), "1988578279");
}

TEST(TransitionKitNoise, DigitNoiseReadsSixDigitsFromTheSeededIndex) {
    float one = 0.0f;
    TransitionKit::digitNoise(0, &one, 1, 1.0f);
    // Six digits become a fraction that is spread over -1 to 1: 0.314159 * 2 - 1 = -0.371682. The
    // last argument scales the result.
    EXPECT_NEAR(one, -0.371682f, 1e-6f);
    TransitionKit::digitNoise(0, &one, 1, 10.0f);
    EXPECT_NEAR(one, -3.71682f, 1e-5f);
    // Seed 1: index 174, digits "110555".
    float two[2] = {};
    TransitionKit::digitNoise(0, two, 2, 1.0f);
    EXPECT_NEAR(two[0], -0.371682f, 1e-6f);
    // Entries of one call use consecutive seeds, so the second one here is seed 1: 0.110555 * 2 -
    // 1 = -0.77889.
    EXPECT_NEAR(two[1], -0.77889f, 1e-6f);
    // Every seed lands inside the table, negative ones included.
    for (int32_t k : {-1, -100000, 2000000000, INT32_MIN}) {
        // The slots start at 5, outside the valid range, so an entry left unwritten would fail the
        // checks.
        float values[2] = {5.0f, 5.0f};
        TransitionKit::digitNoise(k, values, 2, 1.0f);
        for (float v : values) {
            EXPECT_GE(v, -1.0f) << k;
            // The upper end is never reached: the largest digits, 999999, give 0.999998.
            EXPECT_LT(v, 1.0f) << k;
        }
    }
}

TEST(TransitionKitNoise, SmoothNoiseLooksUpOnceOnAStepAndBlendsBetweenSteps) {
    float at2[2], at3[2], out[2];
    TransitionKit::digitNoise(2, at2, 2, 3.0f);
    TransitionKit::digitNoise(3, at3, 2, 3.0f);
    // Time multiplied by rate gives the step: 1 * 2 = 2, so the result must match seed 2 exactly,
    // with no blending.
    TransitionKit::smoothNoise(1.0f, out, 2, 3.0f, 2.0f);
    EXPECT_EQ(out[0], at2[0]);
    EXPECT_EQ(out[1], at2[1]);
    // Within 1e-6 of a step counts as the step itself.
    TransitionKit::smoothNoise(2.0000004f, out, 2, 3.0f, 1.0f);
    EXPECT_EQ(out[0], at2[0]);
    TransitionKit::smoothNoise(2.25f, out, 2, 3.0f, 1.0f);
    // Step 2.25 lies a quarter of the way from seed 2 to seed 3, hence the weights 0.75 and 0.25.
    for (int i = 0; i < 2; ++i) EXPECT_NEAR(out[i], 0.75f * at2[i] + 0.25f * at3[i], 1e-5f);
    // A rate of 0 stays on step 0; an overflowing product stays finite.
    float zero[1], at0[1];
    TransitionKit::digitNoise(0, at0, 1, 1.0f);
    TransitionKit::smoothNoise(123.0f, zero, 1, 1.0f, 0.0f);
    EXPECT_EQ(zero[0], at0[0]);
    // 1e30 * 1e30 is beyond the range of a float, so the step has to be brought under control
    // before it serves as a seed.
    TransitionKit::smoothNoise(1e30f, zero, 1, 1.0f, 1e30f);
    EXPECT_TRUE(std::isfinite(zero[0]));
}

TEST(TransitionKitNoise, CurveWeightIsAPeakOrLinear) {
    EXPECT_FLOAT_EQ(TransitionKit::curveWeight(0.0f, 0), 0.0f);
    EXPECT_FLOAT_EQ(TransitionKit::curveWeight(0.5f, 0), 1.0f);
    // Curve 0 climbs to 1 at the midpoint and returns to 0, so a quarter of the way gives 0.5. The
    // other curve numbers tried, -1 included, return the input unchanged.
    EXPECT_FLOAT_EQ(TransitionKit::curveWeight(0.25f, 0), 0.5f);
    EXPECT_FLOAT_EQ(TransitionKit::curveWeight(1.0f, 0), 0.0f);
    EXPECT_FLOAT_EQ(TransitionKit::curveWeight(0.25f, 1), 0.25f);
    EXPECT_FLOAT_EQ(TransitionKit::curveWeight(0.25f, -1), 0.25f);
}

// A kit on a 200 by 100 owner with a definition of the parameters given.
class TransitionKitTransform : public ::testing::Test {
protected:
    // Each call adds an owner layer and replaces mKit, which ends the life of any kit returned
    // earlier.
    TransitionKit& kit(const std::vector<kytest::DefinitionParameter>& parameters,
                       const std::string& extra = "") {
        mOwner = mFixture.addLayer("owner", 200, 100);
        mKit = std::make_unique<TransitionKit>(mOwner);
        mKit->load(kytest::parseJson(kytest::definitionJson("ZU_Transition_Kit", parameters, extra)),
                   nullptr);
        mKit->update(TimeUnit(int64_t{3}, 25.0));
        return *mKit;
    }

    kytest::EffectFixture mFixture{200, 100};
    kytest::FixtureLayer* mOwner = nullptr;
    std::unique_ptr<TransitionKit> mKit;
};

TEST_F(TransitionKitTransform, FactorZeroWithPeakCurvesAndACentredAnchorIsTheIdentity) {
    TransitionKit& k = kit({numberParameter(3, 0), kytest::DefinitionParameter{5, 3, "[100,50]"},
                            numberParameter(6, 30), numberParameter(9, 50), numberParameter(12, 45),
                            numberParameter(16, 20), numberParameter(17, 10), numberParameter(19, 5)});
    const Vec2 view(200, 100);
    // The anchor is given in pixels and stored as a fraction of the 200 by 100 size.
    EXPECT_EQ(k.values().anchor, Vec2(0.5f, 0.5f));
    const TimeUnit t(int64_t{3}, 25.0);
    // A peak curve weighs 0 at factor 0, so the offset, rotation and other amounts above have no
    // effect on either side.
    EXPECT_EQ(k.sideTransform(t, 1, view), Affine(true));
    EXPECT_EQ(k.sideTransform(t, -1, view), Affine(true));
    const TransitionKit::Uniforms u = k.computeUniforms(t, view);
    EXPECT_EQ(u.lensDistortion0, 0.0f);
    EXPECT_EQ(u.tint, 0.0f);
    EXPECT_EQ(u.saturation, 1.0f);
    EXPECT_EQ(u.contrast, 1.0f);
}

TEST_F(TransitionKitTransform, ALinearPositionCurveBringsTheNextPictureToRestAtFactorOne) {
    // Offset 25 % of the width; one-based curve 2 is linear.
    TransitionKit& k = kit({numberParameter(3, 100), kytest::DefinitionParameter{5, 3, "[100,50]"},
                            numberParameter(6, 25), numberParameter(8, 2)});
    const Vec2 view(200, 100);
    const TimeUnit t(int64_t{3}, 25.0);
    // Side -1 is the incoming picture. At factor 1 the linear weight is 1, which leaves none of
    // its offset.
    EXPECT_EQ(k.sideTransform(t, -1, view), Affine(true));
    // The previous picture has moved by the offset: view x maps to x - 50.
    const Vec2 p = k.sideTransform(t, 1, view).map(Vec2(120, 40));
    // The offset is 25 percent of 200, or 50 pixels, so 120 reads from 70; y has no offset and
    // stays at 40.
    EXPECT_NEAR(p.x(), 70.0f, 1e-4f);
    EXPECT_NEAR(p.y(), 40.0f, 1e-4f);
}

TEST_F(TransitionKitTransform, AZeroReferenceSizeStaysFinite) {
    mFixture.addLayer("unused");
    TransitionKit& k = kit({numberParameter(3, 50), kytest::DefinitionParameter{5, 3, "[10,10]"},
                            numberParameter(16, 4), numberParameter(19, 1)},
                           "\"original_size\":[0,5]");
    // The definition gives a width of 0, and the anchor is divided by this size, so it must be
    // replaced by something positive first.
    EXPECT_GT(k.referenceSize().x(), 0.0f);
    EXPECT_TRUE(std::isfinite(k.values().anchor.x()));
    EXPECT_TRUE(std::isfinite(k.values().positionNoise));
    const Affine a = k.sideTransform(TimeUnit(int64_t{3}, 25.0), 1, Vec2(200, 100));
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(std::isfinite(a.data()[i]));
}

}  // namespace
