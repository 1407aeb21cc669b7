/*
 * Checks how a time value ties seconds, a frame number and a rate together. A value built from
 * seconds derives its frame, and one built from a frame derives its seconds, so the tests set one
 * half and read the other. The free functions secondsToFrame and secondsToMs are held to the same
 * 32-bit limits as the type's own conversion. The last test carries values to and from FFmpeg's
 * AVRational.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "Render/Core/TimeUnit.h"

using namespace KYVideoEngine::Core;

namespace {

constexpr int32_t kMin32 = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax32 = std::numeric_limits<int32_t>::max();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

}  // namespace

TEST(TimeUnit, DefaultAndZero) {
    const TimeUnit t;
    EXPECT_EQ(t.frame(), 0);
    EXPECT_EQ(t.rate(), 6000.0);
    EXPECT_EQ(t.seconds(), 0.0);
    EXPECT_TRUE(t.isZero());
    // A rate of 0 makes the value zero even with frame 7, since no time can be derived from it.
    EXPECT_TRUE(TimeUnit(7, 0.0).isZero());
    EXPECT_FALSE(TimeUnit(7, 25.0).isZero());
    const TimeUnit early(0.0004, 25.0);  // frame 0, though the seconds are not
    EXPECT_EQ(early.frame(), 0);
    EXPECT_TRUE(early.isZero());
}

// Rounding goes down or up by floor and ceiling, after a small tolerance. 0.9999 s at 25 is
// 24.9975 frames and gives 24, but 0.99997 s is 24.99925 and already counts as 25. Negative times
// go toward minus infinity when rounding down: -12.5 gives -13, not -12.
TEST(TimeUnit, FrameFromSecondsRoundsWithBias) {
    const struct {
        double seconds, rate;
        int64_t down, up;
    } cases[] = {
        {1.0, 25.0, 25, 25},         {0.9999, 25.0, 24, 25}, {0.99997, 25.0, 25, 25},
        {1.0001, 25.0, 25, 26},      {0.5, 29.97, 14, 15},   {-0.5, 25.0, -13, -12},
        {2.0, 6000.0, 12000, 12000}, {0.04 * 3, 25.0, 3, 3},  // 3 / 25 computed with error still lands on
                                                              // frame 3
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.seconds << " s at " << c.rate);
        const TimeUnit t(c.seconds, c.rate);
        EXPECT_EQ(t.frame(), c.down);
        EXPECT_EQ(t.frame(true), c.up);
        EXPECT_EQ(t.frame(), c.down) << "rounding up must not change the stored frame";
        EXPECT_EQ(t.seconds(), c.seconds);
        EXPECT_EQ(secondsToFrame(c.seconds, c.rate), c.down);
        EXPECT_EQ(secondsToFrame(c.seconds, c.rate, true), c.up);
    }
}

TEST(TimeUnit, FrameAtOtherRateLeavesValue) {
    const TimeUnit t(2.0, 6000.0);
    EXPECT_EQ(t.frameAtRate(25.0), 50);
    EXPECT_EQ(t.frame(), 12000);
    EXPECT_EQ(t.rate(), 6000.0);
}

TEST(TimeUnit, ArithmeticKeepsLeftRate) {
    const TimeUnit a(10, 25.0);
    const TimeUnit b(1.0, 50.0);
    // The seconds are added and the frame is derived again at the left rate: 10 / 25 + 1.0 = 1.4
    // s, and 1.4 * 25 = 35.
    const TimeUnit sum = a + b;
    EXPECT_EQ(sum.rate(), 25.0);
    EXPECT_DOUBLE_EQ(sum.seconds(), 1.4);
    EXPECT_EQ(sum.frame(), 35);

    TimeUnit c = a;
    c += b;
    EXPECT_EQ(c.rate(), 25.0);
    EXPECT_EQ(c.frame(), 35);
    // 1.4 - 1.0 falls a hair short of 0.4 in doubles, so frame 10 also depends on the rounding
    // tolerance.
    c -= b;
    EXPECT_EQ(c.frame(), 10);
    EXPECT_NEAR(c.seconds(), 0.4, 1e-12);

    const TimeUnit diff = b - a;  // the left operand is now at 50
    EXPECT_EQ(diff.rate(), 50.0);
    EXPECT_EQ(diff.frame(), 30);
}

TEST(TimeUnit, SettersStoreOneHalfAndDeriveTheOther) {
    TimeUnit t(0.0, 25.0);
    // The return value is the derived frame. The seconds stay at 0.9999 and are not snapped to 24
    // / 25 = 0.96.
    EXPECT_EQ(t.setSeconds(0.9999), 24);
    EXPECT_EQ(t.rate(), 25.0);
    EXPECT_EQ(t.seconds(), 0.9999);

    t.setFrame(90, 30.0);
    EXPECT_EQ(t.frame(), 90);
    EXPECT_EQ(t.rate(), 30.0);
    EXPECT_EQ(t.seconds(), 3.0);

    // setFrame divides the whole 64-bit frame; the constructor only its low 32 bits.
    const int64_t big = (int64_t{1} << 32) + 5;
    t.setFrame(big, 1.0);
    EXPECT_EQ(t.seconds(), 4294967301.0);
    const TimeUnit low(big, 1.0);
    EXPECT_EQ(low.frame(), big);
    EXPECT_EQ(low.seconds(), 5.0);
}

TEST(TimeUnit, OutOfRangeSaturatesAndNaNGivesZero) {
    // 1e6 s at 6000 frames per second is 6e9 frames, past the 32-bit range.
    const struct {
        double seconds;
        int32_t frame, ms;
    } cases[] = {
        {1e6, kMax32, 1000000000},
        {-1e6, kMin32, -1000000000},
        {1e12, kMax32, kMax32},
        {-1e12, kMin32, kMin32},
        {kNaN, 0, 0},
        {std::numeric_limits<double>::infinity(), kMax32, kMax32},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(secondsToFrame(c.seconds, 6000.0), c.frame);
        EXPECT_EQ(secondsToFrame(c.seconds, 6000.0, true), c.frame);
        EXPECT_EQ(TimeUnit(c.seconds, 6000.0).frame(), c.frame);
        EXPECT_EQ(secondsToMs(c.seconds), c.ms);
    }
    // The denominator is the rate forced into 32 bits, with the same limits as a frame.
    EXPECT_EQ(TimeUnit(0.5, 1e10).toRational().den, kMax32);
    EXPECT_EQ(TimeUnit(0.5, -1e10).toRational().den, kMin32);
    EXPECT_EQ(TimeUnit(0.5, kNaN).toRational().den, 0);
}

TEST(TimeUnit, FFmpegRational) {
    const AVRational q{1, 25};
    const TimeUnit t(q);
    EXPECT_EQ(t.frame(), 1);
    EXPECT_EQ(t.rate(), 25.0);
    EXPECT_DOUBLE_EQ(t.seconds(), 0.04);
    EXPECT_EQ(av_cmp_q(t.toRational(), q), 0);

    const AVRational ntsc = TimeUnit(0.5, 29.97).toRational();
    EXPECT_EQ(ntsc.num, 14);
    EXPECT_EQ(ntsc.den, 29);  // the rate is truncated, not rounded

    TimeUnit wide;
    wide.setFrame((int64_t{1} << 32) + 7, 25.0);
    // The numerator keeps the low 32 bits, so 2^32 + 7 gives 7, whereas the denominator saturates.
    EXPECT_EQ(wide.toRational().num, 7);
}
