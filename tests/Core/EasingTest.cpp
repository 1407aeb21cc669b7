#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <iterator>
#include <memory>

#include "Render/Core/BounceCurve.h"
#include "Render/Core/BounceOutInterpolator.h"
#include "Render/Core/ProgressInterpolator.h"

using namespace KYVideoEngine::Core;

namespace {

struct CurveCase {
    unsigned type;
    const char* name;
    float values[5];  // at t = 0, 0.2, 0.5, 0.7, 1
};

// Reference values worked out in double precision from the curves' formulas
// (float constants pi = 3.1415927, halfPi = 1.5707963, bounce amplitude 1.70158).
const CurveCase kCurves[] = {
    {0, "Hold", {0, 0, 0, 0, 1}},
    {1, "Linear", {0, 0.2, 0.5, 0.7, 1}},
    {2, "QuadraticEaseIn", {0, 0.04, 0.25, 0.49, 1}},
    {3, "QuadraticEaseOut", {0, 0.36, 0.75, 0.91, 1}},
    {4, "QuadraticEaseInOut", {0, 0.08, 0.5, 0.82, 1}},
    {5, "CubicIn", {0, 0.008, 0.125, 0.343, 1}},
    {6, "CubicOut", {0, 0.488, 0.875, 0.973, 1}},
    {7, "CubicInOut", {0, 0.032, 0.5, 0.892, 1}},
    {8, "QuarticIn", {0, 0.0016, 0.0625, 0.2401, 1}},
    // Written as (t - 1)^3 (1 - t) + 1.
    {9, "QuarticOut", {0, 0.5904, 0.9375, 0.9919, 1}},
    {10, "QuarticInOut", {0, 0.0128, 0.5, 0.9352, 1}},
    {11, "QuinticIn", {0, 0.00032, 0.03125, 0.16807, 1}},
    {12, "QuinticOut", {0, 0.67232, 0.96875, 0.99757, 1}},
    {13, "QuinticInOut", {0, 0.00512, 0.5, 0.96112, 1}},
    {14, "SineIn", {0, 0.04894349, 0.2928932, 0.5460095, 1}},
    {15, "SineOut", {0, 0.309017, 0.7071068, 0.8910065, 1}},
    {16, "SineInOut", {0, 0.09549151, 0.5, 0.7938926, 1}},
    {17, "CircualIn", {0, 0.0202041, 0.1339746, 0.2858572, 1}},
    {18, "CircualOut", {0, 0.6, 0.8660254, 0.9539392, 1}},
    {19, "CircualInOut", {0, 0.04174243, 0.5, 0.9, 1}},
    {20, "ExponentialIn", {0, 0.00390625, 0.03125, 0.125, 1}},
    {21, "ExponentialOut", {0, 0.75, 0.96875, 0.9921875, 1}},
    {22, "ExponentialInOut", {0, 0.0078125, 0.5, 0.96875, 1}},
    {23, "ElasticIn", {0, -0.003160222, -0.02209708, 0.123461, 1}},
    {24, "ElasticOut", {0, 1.146946, 1.022097, 1.001222, 1}},
    {25, "ElasticInOut", {0, 0.007430129, 0.5, 1.009657, 1}},
    // The back curves dip and overshoot through a sine term, not an overshoot constant.
    {26, "BackEaseIn", {0, -0.1095571, -0.375, -0.2233119, 1}},
    {27, "BackEaseOut", {0, 0.9582282, 1.375, 1.215705, 1}},
    {28, "BackEaseInOut", {0, -0.1582113, 0.5, 1.177317, 1}},
    {29, "BounceIn", {0, 0.1020948, 0.3988078, 0.319375, 1}},
    {30, "BounceOut", {0, 0.3025, 0.6011922, 0.8819529, 1}},
    {31, "BounceInOut", {0, 0.1935547, 0.5, 0.9234289, 1}},
};

float ease(unsigned type, float t) {
    return createInterpolator(type)->interpolate(t);
}

}  // namespace

TEST(Easing, EveryCurveByNumberNameAndValue) {
    static_assert(std::size(kCurves) == kInterpolatorTypeCount);
    const float ts[5] = {0.0f, 0.2f, 0.5f, 0.7f, 1.0f};
    for (const CurveCase& c : kCurves) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(interpolatorTypeName(c.type), c.name);
        const std::unique_ptr<ProgressInterpolator> curve = createInterpolator(c.type);
        ASSERT_NE(curve, nullptr);
        for (int i = 0; i < 5; ++i)
            EXPECT_NEAR(curve->interpolate(ts[i]), c.values[i], 1e-5) << "t=" << ts[i];
    }
}

TEST(Easing, UnknownNumbersGiveNoCurveAndNoName) {
    for (unsigned type : {32u, 33u, 1000u, UINT_MAX}) {
        EXPECT_EQ(createInterpolator(type), nullptr) << type;
        EXPECT_EQ(interpolatorTypeName(type), "") << type;
    }
}

TEST(Easing, EdgesAreExactAndInputsUnclamped) {
    EXPECT_EQ(ease(0, 0.999f), 0.0f);
    EXPECT_EQ(ease(0, 1.0f), 1.0f);
    EXPECT_EQ(ease(0, 7.0f), 1.0f);
    EXPECT_EQ(ease(1, 1.5f), 1.5f);
    EXPECT_EQ(ease(2, -1.0f), 1.0f);
    // t = 0.5 takes the second half's formula: -0.5 + 2 - 1.
    EXPECT_EQ(ease(4, 0.5f), 0.5f);
    EXPECT_EQ(ease(20, 0.0f), 0.0f);
    EXPECT_EQ(ease(21, 1.0f), 1.0f);
    EXPECT_EQ(ease(22, 0.0f), 0.0f);
    EXPECT_EQ(ease(22, 1.0f), 1.0f);
    EXPECT_NEAR(ease(23, 1.0f), 1.0f, 1e-6);
    EXPECT_NEAR(ease(24, 0.0f), 0.0f, 1e-6);
}

TEST(Easing, BounceDipsScaleWithTheAmplitude) {
    EXPECT_EQ(ease(30, 0.0f), 0.0f);
    EXPECT_NEAR(ease(30, 4.0f / 11.0f), 1.0f, 1e-6);
    EXPECT_NEAR(ease(30, 6.0f / 11.0f), 0.574605f, 1e-6);
    EXPECT_NEAR(ease(30, 9.0f / 11.0f), 0.893651f, 1e-6);
    EXPECT_NEAR(ease(30, 21.0f / 22.0f), 0.973413f, 1e-6);
    EXPECT_EQ(ease(30, 1.0f), 1.0f);
    EXPECT_EQ(ease(29, 0.0f), 0.0f);
    EXPECT_EQ(ease(29, 1.0f), 1.0f);
    EXPECT_EQ(ease(31, 0.5f), 0.5f);
    EXPECT_EQ(ease(31, 1.0f), 1.0f);

    EXPECT_FLOAT_EQ(BounceOutInterpolator().amplitude(), 1.70158f);
    const BounceOutInterpolator classic(1.0f);
    EXPECT_NEAR(classic.interpolate(6.0f / 11.0f), 0.75f, 1e-6);
    EXPECT_NEAR(classic.interpolate(9.0f / 11.0f), 0.9375f, 1e-6);
    EXPECT_NEAR(classic.interpolate(21.0f / 22.0f), 0.984375f, 1e-6);

    // Continuous where the arcs meet, whatever the amplitude.
    for (float amplitude : {0.3f, 1.0f, kDefaultBounceAmplitude, 4.0f}) {
        for (float edge : {0.36363637f, 0.72727275f, 0.90909094f}) {
            EXPECT_NEAR(bounceCurve(std::nextafter(edge, 0.0f), 1.0f, amplitude),
                        bounceCurve(edge, 1.0f, amplitude), 1e-5)
                << amplitude << " at " << edge;
        }
        EXPECT_NEAR(bounceCurve(std::nextafter(1.0f, 0.0f), 1.0f, amplitude), 1.0f, 1e-5);
    }
}
