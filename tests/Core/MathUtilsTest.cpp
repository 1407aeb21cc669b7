/*
 * Pins the edge cases of the scalar helpers and of Range: crossed bounds, signed zero, NaN, values
 * right at the fuzzy limit and differences that wrap around. Callers can depend on these exact
 * outcomes, so a rewrite that agrees only on ordinary numbers fails here.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Render/Core/MathUtils.h"
#include "Render/Core/Range.h"

using namespace KYVideoEngine::Core;

namespace {
const float kNaN = std::numeric_limits<float>::quiet_NaN();
}

TEST(MathUtils, ClampMinMaxAndSignKeepTheirOrderRules) {
    EXPECT_EQ(clamp(5, 10, 0), 10);  // crossed bounds: the low one wins
    EXPECT_EQ(clamp(-1, 0, 1), 0);
    EXPECT_EQ(clamp(2, 0, 1), 1);
    EXPECT_EQ(clamp(0.5f, 0, 1), 0.5f);
    // NaN in first place is dropped by maxf but returned by minf, so the operand order inside
    // these helpers matters.
    EXPECT_EQ(maxf(kNaN, 3), 3);
    EXPECT_TRUE(std::isnan(minf(kNaN, 3)));
    EXPECT_EQ(minf(1, 2), 1);
    EXPECT_EQ(maxf(1, 2), 2);

    EXPECT_EQ(sign(-0.0f), 1);
    EXPECT_EQ(sign(0.0f), 1);
    EXPECT_EQ(sign(-1e-30f), -1);
    EXPECT_EQ(sign(kNaN), -1);
    EXPECT_EQ(absf(-0.0f), 0.0f);

    EXPECT_GT(floatMin(), 0.0f);
    EXPECT_EQ(floatMin(), 1.1754944e-38f);
    EXPECT_EQ(floatMax(), 3.4028235e38f);
    // A bool and an int select different meanings: true spans the largest int length, while 7 is a
    // start with length 0.
    EXPECT_EQ(Range(true).length(), 2147483647);
    EXPECT_EQ(Range(false).length(), 0);
    EXPECT_EQ(Range(7).start(), 7);
    EXPECT_EQ(Range(7).length(), 0);
}

TEST(MathUtils, FuzzyTestsAreInclusiveOrStrictAsDocumented) {
    EXPECT_TRUE(fuzzyEqual(0.0f, 1e-6f));  // inclusive
    EXPECT_FALSE(fuzzyEqual(0.0f, 1.1e-6f));
    EXPECT_FALSE(isFuzzyZero(1e-6f));  // strict
    EXPECT_FALSE(isFuzzyZero(-1e-6f));
    EXPECT_TRUE(isFuzzyZero(9.9e-7f));
}

TEST(MathUtils, WrappedDifferenceAndNormalizeXY) {
    const struct {
        // 350 - 10 = 340 is more than half of 360, so it becomes -20. Exactly half a period stays
        // as it is, with either sign.
        float a, b, expected;
    } cases[] = {{350, 10, -20}, {10, 350, 20}, {180, 0, 180}, {-180, 0, -180}, {181, 0, -179}, {5, 2, 3}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(wrappedDifference(c.a, c.b, 360), c.expected) << c.a << " " << c.b;

    float x = 3, y = 4;
    EXPECT_FLOAT_EQ(normalizeXY(x, y), 5);
    EXPECT_FLOAT_EQ(x, 0.6f);
    EXPECT_FLOAT_EQ(y, 0.8f);
    x = 5e-7f;
    y = 0;
    EXPECT_FLOAT_EQ(normalizeXY(x, y), 5e-7f);  // not above epsilon: left as it is
    EXPECT_EQ(x, 5e-7f);
}
