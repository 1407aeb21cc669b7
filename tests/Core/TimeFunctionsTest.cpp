/*
 * Checks the time arithmetic: tolerant and exact comparisons, modulo, clamping, conversion between
 * units, marker values, and 64-bit operations that stop at the limits of their range. Many of the
 * inputs sit right at the edge where a result changes, such as a difference of exactly the
 * tolerance or the first double past the largest integer.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Render/Core/TimeFunctions.h"

using namespace KYVideoEngine::Core;

namespace {

// NaN compares unequal even to itself, so results that should be NaN are tested with std::isnan.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

}  // namespace

TEST(TimeFunctions, EpsilonIsTheWidenedFloat) {
    // This is 1e-6 rounded to a float, slightly less than the double 1e-6. Edge cases must
    // therefore use the constant and not the literal.
    EXPECT_EQ(kTimeEpsilon, 9.999999974752427e-7);
}

TEST(TimeFunctions, TolerantAndExactComparisons) {
    // The sum comes out as 0.30000000000000004, which the exact comparison tells apart from 0.3.
    const double sum = 0.1 + 0.2;
    EXPECT_TRUE(timeEqual(sum, 0.3));
    EXPECT_FALSE(timeEqual(sum, 0.3, false));
    EXPECT_FALSE(timeGreater(1.0000005, 1.0));
    EXPECT_TRUE(timeGreater(1.0000005, 1.0, false));
    EXPECT_TRUE(timeGreaterOrEqual(1.0000005, 1.0));
    EXPECT_TRUE(timeLessOrEqual(1.0000005, 1.0));
    EXPECT_FALSE(timeLessOrEqual(1.0000005, 1.0, false));

    // A difference of exactly the tolerance is not equal.
    EXPECT_FALSE(timeEqual(kTimeEpsilon, 0.0));
    EXPECT_EQ(timeCompare(kTimeEpsilon, 0.0), 1);
    EXPECT_EQ(timeCompare(0.0, kTimeEpsilon), -1);
    EXPECT_EQ(timeCompare(sum, 0.3), 0);
    EXPECT_FALSE(timeIsZero(kTimeEpsilon));
    EXPECT_TRUE(timeIsZero(kTimeEpsilon / 2));
    EXPECT_FALSE(timeIsZero(kTimeEpsilon / 2, false));

    // Exactly one of less, equal and greater holds, and agrees with timeCompare.
    const double values[] = {0.0, kTimeEpsilon, kTimeEpsilon / 2, -kTimeEpsilon,
                             1.0, 1.0000005,    1.000002,         -3.5};
    // Tolerant equality does not carry over from pair to pair: half the tolerance equals both 0
    // and the full tolerance, yet those two differ. That is why each pair is checked by itself.
    for (double a : values) {
        for (double b : values) {
            SCOPED_TRACE(testing::Message() << a << " vs " << b);
            const bool less = timeLess(a, b), equal = timeEqual(a, b), greater = timeGreater(a, b);
            EXPECT_EQ(less + equal + greater, 1);
            EXPECT_EQ(timeCompare(a, b), greater ? 1 : (less ? -1 : 0));
            EXPECT_EQ(timeLessOrEqual(a, b), less || equal);
            EXPECT_EQ(timeGreaterOrEqual(a, b), greater || equal);
        }
    }
}

TEST(TimeFunctions, ModuloWrapsAndFoldsNearTheDivisor) {
    // With wrap a negative remainder is lifted by the divisor: -7.5 mod 3 leaves -1.5, which
    // becomes 1.5. The value 2.9999999 is 1e-7 short of 3, within the tolerance, so it folds to 0;
    // without wrap it stays as it is.
    const struct {
        double a, b;
        bool wrap;
        double expected;
    } cases[] = {
        {-1.0, 3.0, true, 2.0}, {-1.0, 3.0, false, -1.0},
        {6.0, 3.0, true, 0.0},  {2.9999999, 3.0, true, 0.0},
        {7.5, 3.0, true, 1.5},  {7.5, 3.0, false, 1.5},
        {-7.5, 3.0, true, 1.5}, {2.9999999, 3.0, false, 2.9999999},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " mod " << c.b << " wrap " << c.wrap);
        EXPECT_DOUBLE_EQ(timeMod(c.a, c.b, c.wrap), c.expected);
    }
}

TEST(TimeFunctions, MinMaxClamp) {
    // When the bounds are crossed the upper one wins: 1 is raised to 4 and then cut to 3.
    const struct {
        double v, lo, hi, expected;
    } clamps[] = {{5.0, 0.0, 3.0, 3.0},
                  {-1.0, 0.0, 3.0, 0.0},
                  {2.0, 0.0, 3.0, 2.0},
                  {1.0, 4.0, 3.0, 3.0},
                  {9.0, 4.0, 3.0, 3.0}};
    for (const auto& c : clamps) EXPECT_EQ(timeClamp(c.v, c.lo, c.hi), c.expected) << c.v;

    // Ties and NaN take the second operand.
    EXPECT_TRUE(std::isnan(timeMax(1.0, kNaN)));
    // A comparison with NaN is false, so the order of the operands matters: NaN is dropped as the
    // first and kept as the second.
    EXPECT_EQ(timeMax(kNaN, 1.0), 1.0);
    EXPECT_TRUE(std::isnan(timeMin(1.0, kNaN)));
    EXPECT_EQ(timeMin(kNaN, 1.0), 1.0);
    EXPECT_EQ(timeMin(2.0, 1.0), 1.0);
    EXPECT_EQ(timeMax(2.0, 1.0), 2.0);
}

TEST(TimeFunctions, MillisecondsAndMarkers) {
    // 0.0625 has an exact binary form, so this is a true half, 62.5 ms. Halves round away from
    // zero on both sides.
    EXPECT_EQ(secondsToMs(0.0625), 63);
    EXPECT_EQ(secondsToMs(-0.0625), -63);
    EXPECT_EQ(secondsToMs(1.2344), 1234);
    EXPECT_EQ(msToSeconds(1500), 1.5);
    EXPECT_EQ(msToSeconds(-250), -0.25);
    EXPECT_EQ(frameToSeconds(50, 25.0), 2.0);

    const double big = std::numeric_limits<double>::max();
    // The marker is the largest finite double. Infinity is not that marker, yet it still counts as
    // a valid time, unlike NaN.
    EXPECT_TRUE(timeIsMax(big));
    EXPECT_FALSE(timeIsMax(std::numeric_limits<double>::infinity()));
    EXPECT_TRUE(timeIsLowest(-big));
    EXPECT_FALSE(timeIsLowest(std::numeric_limits<double>::lowest() / 2));
    EXPECT_FALSE(timeIsValid(kNaN));
    EXPECT_TRUE(timeIsValid(std::numeric_limits<double>::infinity()));
}

TEST(TimeFunctions, SixtyFourBitTimesFromFilesSaturateInsteadOfOverflowing) {
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
    // The lowest value times -1 is 2^63, one more than the type can hold, so the product stops at
    // the maximum. The lowest plus the highest is -1 and needs no limit.
    const struct {
        int64_t a, b, sum, difference, product;
    } cases[] = {
        {2, 3, 5, -1, 6},
        {kMax, 1, kMax, kMax - 1, kMax},
        {kMin, -1, kMin, kMin + 1, kMax},
        {kMax, kMax, kMax, 0, kMax},
        {kMin, kMax, -1, kMin, kMin},
        {-3, kMax, kMax - 3, kMin, kMin},
        {kMin / 2, 4, kMin / 2 + 4, kMin / 2 - 4, kMin},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + ", " + std::to_string(c.b));
        EXPECT_EQ(saturatingAdd(c.a, c.b), c.sum);
        EXPECT_EQ(saturatingSub(c.a, c.b), c.difference);
        EXPECT_EQ(saturatingMul(c.a, c.b), c.product);
    }
    EXPECT_EQ(saturateToInt64(1e300), kMax);
    EXPECT_EQ(saturateToInt64(-1e300), kMin);
    // This double is 2^63, one past the largest integer, and a plain cast of it would be
    // undefined. Its negative is exactly the lowest integer and fits.
    EXPECT_EQ(saturateToInt64(9223372036854775808.0), kMax);
    EXPECT_EQ(saturateToInt64(-9223372036854775808.0), kMin);
    EXPECT_EQ(saturateToInt64(kNaN), 0);
    EXPECT_EQ(saturateToInt64(-2.9), -2);
    EXPECT_EQ(saturateToInt64(4611686018427387904.0), int64_t{1} << 62);
}

TEST(TimeFunctions, SaturatingConversionsHoldTheRange) {
    EXPECT_EQ(saturateToInt32(1e12), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(saturateToInt32(-2.9), -2);
    EXPECT_EQ(saturateToInt64(1e30), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(saturateToInt64(-1e30), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(saturateToInt64(std::numeric_limits<double>::quiet_NaN()), 0);
    // A value just above 2^32 shows that the conversion keeps all 64 bits; the fraction is
    // dropped.
    EXPECT_EQ(saturateToInt64(4294967296.75), 4294967296);
    EXPECT_EQ(saturateToInt64(-9223372036854775808.0), std::numeric_limits<int64_t>::min());
}
