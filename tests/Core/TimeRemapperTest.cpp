/*
 * Checks TimeRemapper, which turns a clip time into a source time through a frame table, a frozen
 * time, a limit or a speed curve. In the table modes the time becomes a frame position counted
 * from the start frame, and map interpolates between the entries on either side. Setters and load
 * replace what was there before, while setEndTime works on the table already present and so has to
 * follow one of them. The speed curve tests also compare the static duration and sampling helpers
 * with the tables built, and check that each remapper owns its curve.
 */
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "Render/Core/TimeRemapper.h"
#include "Render/Shape/Path.h"
#include "tests/support/LogCapture.h"

using namespace KYVideoEngine::Core;

namespace {

// A parse error marks the running test as failed but does not stop it, since the document still
// has to be returned. The document is moved out, as it cannot be copied.
rapidjson::Document parse(const char* text) {
    rapidjson::Document doc;
    doc.Parse(text);
    EXPECT_FALSE(doc.HasParseError()) << text;
    return doc;
}

// The table [0, 1, 2] from frame 10 at 25 frames per second.
TimeRemapper threeFrameTable() {
    TimeRemapper remapper(25.0);
    remapper.setFrameTable({0.0, 1.0, 2.0}, 10);
    return remapper;
}

}  // namespace

TEST(TimeRemapper, NewRemapperPassesTimeThrough) {
    const TimeRemapper remapper(30.0);
    EXPECT_EQ(remapper.mode(), TimeRemapper::kModeNone);
    EXPECT_EQ(remapper.frameRate(), 30.0);
    EXPECT_EQ(remapper.duration(), 0.0);
    for (double t : {-1.0, 0.0, 0.5, 1234.5}) EXPECT_EQ(remapper.map(t), t);
    EXPECT_EQ(remapper.mapToFrame(1.0), 30);
}

TEST(TimeRemapper, FrameTableInterpolatesBetweenFrames) {
    const TimeRemapper remapper = threeFrameTable();
    EXPECT_EQ(remapper.mode(), TimeRemapper::kModeFrameTable);
    // The duration counts the frames ahead of the table too: 10 + 3 = 13.
    EXPECT_DOUBLE_EQ(remapper.duration(), 13.0 / 25.0);
    // At 25 frames per second 0.42 s is frame 10.5, half way between the entries 0 and 1, which
    // gives 0.5. Times before frame 10 hold the first entry and times after frame 12 hold the
    // last. Plain interpolation would turn 0.4000005 into 0.0000125, but that time is within the
    // tolerance of frame 10 and must give the first entry itself.
    const struct {
        double t, expected;
    } cases[] = {{0.4, 0.0},  {0.42, 0.5}, {0.46, 1.5}, {0.48, 2.0}, {0.5, 2.0},
                 {0.52, 2.0}, {9.0, 2.0},  {0.3, 0.0},  {-5.0, 0.0}, {0.4000005, 0.0}};
    for (const auto& c : cases) EXPECT_NEAR(remapper.map(c.t), c.expected, 1e-9) << "t = " << c.t;
    // The product is 37.5, so the fraction is dropped and not rounded up.
    EXPECT_EQ(remapper.mapToFrame(0.46), 37);  // 1.5 s at 25
}

TEST(TimeRemapper, FreezeAndLimitsUseTheTolerance) {
    TimeRemapper remapper(25.0);
    remapper.setFreezeTime(1.25);
    EXPECT_EQ(remapper.mode(), TimeRemapper::kModeFreeze);
    for (double t : {-1.0, 0.0, 1.25, 80.0}) EXPECT_EQ(remapper.map(t), 1.25);

    // A time within the tolerance of the limit passes unchanged and is not pulled onto it:
    // 1.9999995 stays 1.9999995 in both modes, though it lies below the minimum of 2.0.
    const struct {
        int32_t mode;
        double t, expected;
    } cases[] = {
        {TimeRemapper::kModeNotEarlier, 1.5, 2.0},
        {TimeRemapper::kModeNotEarlier, 2.5, 2.5},
        {TimeRemapper::kModeNotEarlier, 1.9999995, 1.9999995},
        {TimeRemapper::kModeNotLater, 2.5, 2.0},
        {TimeRemapper::kModeNotLater, 1.5, 1.5},
        {TimeRemapper::kModeNotLater, 1.9999995, 1.9999995},
        {TimeRemapper::kModeNotLater, 2.0000005, 2.0000005},
    };
    // The same remapper goes from freeze to one limit and then to the other, so each setter must
    // also replace the mode left by the one before.
    for (const auto& c : cases) {
        if (c.mode == TimeRemapper::kModeNotEarlier) {
            remapper.setMinimumTime(2.0);
        } else {
            remapper.setMaximumTime(2.0);
        }
        EXPECT_EQ(remapper.mode(), c.mode);
        EXPECT_EQ(remapper.map(c.t), c.expected) << "mode " << c.mode << " t = " << c.t;
    }
}

TEST(TimeRemapper, EverySetterStartsFromScratch) {
    TimeRemapper remapper = threeFrameTable();
    remapper.setFreezeTime(3.0);
    // Nothing of the table may remain after the switch, or the start frame and duration would
    // describe entries that are gone.
    EXPECT_TRUE(remapper.table().empty());
    EXPECT_EQ(remapper.startFrame(), 0);
    EXPECT_EQ(remapper.duration(), 0.0);

    remapper.setFrameTable({4.0}, 2);
    // Back to 0, so the frozen time of 3.0 did not outlive the new table.
    EXPECT_EQ(remapper.limitTime(), 0.0);
    EXPECT_EQ(remapper.map(100.0), 4.0);

    remapper.reset();
    EXPECT_EQ(remapper.mode(), TimeRemapper::kModeNone);
    EXPECT_TRUE(remapper.table().empty());
    // The frame rate belongs to the remapper, not to the mapping, and is the one setting that a
    // reset must keep here.
    EXPECT_EQ(remapper.frameRate(), 25.0);
    EXPECT_EQ(remapper.map(7.0), 7.0);
}

TEST(TimeRemapper, LoadsTableFromJson) {
    const auto doc = parse(R"({"index": 5, "value": [0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9]})");
    TimeRemapper remapper(25.0);
    remapper.load(doc, nullptr);
    EXPECT_EQ(remapper.mode(), TimeRemapper::kModeFrameTable);
    EXPECT_EQ(remapper.startFrame(), 5);
    ASSERT_EQ(remapper.table().size(), 10u);
    EXPECT_EQ(remapper.table()[9], 0.9);
    // Five frames ahead of the table and ten in it make 15.
    EXPECT_DOUBLE_EQ(remapper.duration(), 15.0 / 25.0);
    EXPECT_EQ(remapper.map(0.2), 0.0);           // frame 5
    EXPECT_NEAR(remapper.map(0.28), 0.2, 1e-9);  // frame 7
    EXPECT_NEAR(remapper.map(0.3), 0.25, 1e-9);  // frame 7.5
    EXPECT_EQ(remapper.map(5.0), 0.9);
}

TEST(TimeRemapper, LoadSkipsValuesOfTheWrongForm) {
    // One capture spans the whole loop, so the count at the end covers the loads of all the cases.
    kytest::LogCapture log;
    // An index counts only if it is an integer that fits 64 signed bits; text, 5.5 and 2^64 - 1
    // fall back to 0, while -3 is kept. Skipped values leave no gap: in the first case 2.5 moves
    // up to entry 1 and 4 to entry 2, so later entries apply to earlier frames.
    const struct {
        const char* json;
        int64_t startFrame;
        std::vector<double> table;
    } cases[] = {
        {R"({"index": 2, "value": [1, "x", null, 2.5, [3], {"a": 1}, true, 4]})", 2, {1.0, 2.5, 4.0}},
        {R"({"index": "5", "value": [1]})", 0, {1.0}},
        {R"({"index": 5.5, "value": [1]})", 0, {1.0}},
        {R"({"index": 18446744073709551615, "value": [1]})", 0, {1.0}},
        {R"({"index": -3, "value": [1, 2]})", -3, {1.0, 2.0}},
        {R"({"index": 3, "value": 7})", 3, {}},
        {R"({"value": [2]})", 0, {2.0}},
        {R"({})", 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        TimeRemapper remapper(25.0);
        // Starting from a frozen time shows that load replaces the mode even when no entry can be
        // read.
        remapper.setFreezeTime(9.0);
        remapper.load(parse(c.json), nullptr);
        EXPECT_EQ(remapper.mode(), TimeRemapper::kModeFrameTable);
        EXPECT_EQ(remapper.startFrame(), c.startFrame);
        EXPECT_EQ(remapper.table(), c.table);
        // A negative start frame can make the duration negative: two entries from frame -3 give -1
        // / 25 = -0.04 s.
        EXPECT_DOUBLE_EQ(remapper.duration(), (static_cast<double>(c.table.size()) + c.startFrame) / 25.0);
    }
    // The total is reported in one line for the load, not in one line for each value. The five are
    // the text, the null, the array, the object and the boolean of the first case.
    EXPECT_EQ(log.count("skipped 5 remap values that are not numbers"), 1u);
}

TEST(TimeRemapper, LoadOfNonObjectGivesIdentity) {
    for (const char* json : {"[1, 2, 3]", "0.5", "\"datas/remap.json\"", "null", "true"}) {
        SCOPED_TRACE(json);
        kytest::LogCapture log;
        TimeRemapper remapper = threeFrameTable();
        remapper.load(parse(json), nullptr);
        // The mode is still the frame table; it is the empty table that lets times pass unchanged.
        // Code that looks for kModeNone would not notice a failed load.
        EXPECT_EQ(remapper.mode(), TimeRemapper::kModeFrameTable);
        EXPECT_TRUE(remapper.table().empty());
        EXPECT_EQ(remapper.startFrame(), 0);
        EXPECT_EQ(remapper.duration(), 0.0);
        EXPECT_EQ(remapper.map(0.46), 0.46);
        EXPECT_TRUE(log.contains("[WARN]"));
        EXPECT_TRUE(log.contains("not an object"));
    }
}

TEST(TimeRemapper, SetEndTimeGrowsOrCollapsesTable) {
    // An end beyond the table repeats the last entry: frame 15 less the start frame 10 asks for
    // five entries, so 2.0 is added twice.
    const struct {
        double end;
        int64_t startFrame;
        std::vector<double> table;
    } cases[] = {
        {0.6, 10, {0.0, 1.0, 2.0, 2.0, 2.0}},     // up to frame 15
        {0.5999, 10, {0.0, 1.0, 2.0, 2.0, 2.0}},  // frame 14.9975 rounds up to 15
        {0.44, 10, {0.0}},                        // frame 11: one entry from 10
        {0.4, 0, {0.0}},                          // at the start frame: first entry at frame 0
        {0.1, 0, {0.0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.end);
        // setEndTime changes the table in place, so each case needs a fresh one.
        TimeRemapper remapper = threeFrameTable();
        remapper.setEndTime(c.end);
        EXPECT_EQ(remapper.startFrame(), c.startFrame);
        EXPECT_EQ(remapper.table(), c.table);
        // The duration keeps its old value even though the table has grown or shrunk; setEndTime
        // does not recompute it for a frame table.
        EXPECT_DOUBLE_EQ(remapper.duration(), 13.0 / 25.0);
    }

    // Other modes and empty tables are left alone.
    TimeRemapper freeze(25.0);
    freeze.setFreezeTime(1.0);
    freeze.setEndTime(5.0);
    EXPECT_TRUE(freeze.table().empty());
    EXPECT_EQ(freeze.map(3.0), 1.0);
    TimeRemapper empty(25.0);
    empty.setFrameTable({}, 4);
    empty.setEndTime(5.0);
    EXPECT_TRUE(empty.table().empty());
    EXPECT_EQ(empty.startFrame(), 4);
}

TEST(TimeRemapper, SetEndTimeBoundsTheTable) {
    kytest::LogCapture log;
    TimeRemapper remapper(25.0);
    // With the lowest possible start frame the distance to the end frame does not fit 64 bits, so
    // a plain subtraction would overflow. The table must stop at kMaxTableEntries, filled with its
    // single value.
    remapper.setFrameTable({1.5}, std::numeric_limits<int64_t>::min());
    remapper.setEndTime(1e12);
    EXPECT_EQ(static_cast<int64_t>(remapper.table().size()), TimeRemapper::kMaxTableEntries);
    EXPECT_EQ(remapper.table().back(), 1.5);
    EXPECT_TRUE(log.contains("the table is cut"));
}

TEST(TimeRemapper, CopiesAreDeep) {
    const TimeRemapper original = threeFrameTable();

    TimeRemapper copy(original);
    // Growing the copy to five entries must leave the original at three, which fails if both share
    // one table.
    copy.setEndTime(0.6);
    EXPECT_EQ(copy.table().size(), 5u);
    EXPECT_EQ(original.table(), (std::vector<double>{0.0, 1.0, 2.0}));

    // The target has its own frame rate, mode and frozen time, so a member that assignment forgets
    // would show up below.
    TimeRemapper assigned(60.0);
    assigned.setFreezeTime(4.0);
    assigned = original;
    EXPECT_EQ(assigned.mode(), TimeRemapper::kModeFrameTable);
    EXPECT_EQ(assigned.frameRate(), 25.0);
    EXPECT_EQ(assigned.startFrame(), 10);
    EXPECT_EQ(assigned.limitTime(), 0.0);
    EXPECT_NEAR(assigned.map(0.46), 1.5, 1e-9);
    assigned.setMaximumTime(1.0);
    EXPECT_NEAR(original.map(0.46), 1.5, 1e-9);

    TimeRemapper self = original;
    TimeRemapper& alias = self;
    // Assigning an object to itself must keep its table; an assignment that cleared its own state
    // first would lose it.
    self = alias;
    EXPECT_EQ(self.table(), original.table());
    EXPECT_EQ(self.startFrame(), 10);
    EXPECT_DOUBLE_EQ(self.duration(), original.duration());
}

namespace {

// The curve spans x from 0 to 1. Path::line hands back a raw pointer, and the unique_ptr takes
// ownership of it.
std::unique_ptr<KYVideoEngine::Core::Path> straightCurve(float y0, float y1) {
    return std::unique_ptr<Path>(Path::line({0.0f, y0}, {1.0f, y1}));
}

// Checks that the entries rise evenly, as they must under a constant speed: entry k is first + k *
// step.
void expectRising(const std::vector<double>& table, double first, double step) {
    for (size_t k = 0; k < table.size(); ++k)
        EXPECT_NEAR(table[k], first + step * static_cast<double>(k), 1e-6) << "entry " << k;
}

}  // namespace

TEST(TimeRemapperSpeedCurve, RangeScalesSpeedsAboveOne) {
    const auto curve = straightCurve(2.0f, 2.0f);  // speed 2 across the clip
    // The range scales the part of a speed above 1: with 0.5, speed 2 becomes 1 + 1 * 0.5 = 1.5.
    // At the full range 2 s of source play in 1 s, which is 25 entries of 2 / 25 = 0.08 s each. An
    // offset moves both the first entry and the start frame.
    const struct {
        double range, offset;
        size_t entries;
        double step, duration;
        int64_t startFrame;
    } cases[] = {
        {1.0, 0.0, 25, 0.08, 1.0, 0},
        // The speed counts as 1.5: 4/3 s, played in 33 whole frames.
        {0.5, 0.0, 33, 2.0 / 33.0, 33.0 / 25.0, 0},
        {1.0, 1.0, 25, 0.08, 1.0, 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.range + 10 * c.offset);
        EXPECT_NEAR(TimeRemapper::speedCurveDurationWithRange(*curve, c.range, 2.0, 25.0), c.duration, 1e-9);
        TimeRemapper remapper(25.0);
        remapper.setSpeedCurveWithRange(*curve, c.range, 2.0, c.offset, 10.0);
        EXPECT_EQ(remapper.mode(), TimeRemapper::kModeSpeedCurve);
        // For a speed curve this is the length of the source, 2 s, and not the played length that
        // the static helper returns.
        EXPECT_EQ(remapper.duration(), 2.0);
        EXPECT_EQ(remapper.startFrame(), c.startFrame);
        ASSERT_EQ(remapper.table().size(), c.entries);
        expectRising(remapper.table(), c.offset, c.step);
        ASSERT_NE(remapper.curve(), nullptr);
        EXPECT_NE(remapper.curve(), curve.get());  // a private copy
    }

    // Source times are held to the source duration.
    TimeRemapper held(25.0);
    // From 1.0 in steps of 0.08, entry 5 is still 1.4. Entry 7 would pass 1.5, so it and the later
    // ones are held there.
    held.setSpeedCurveWithRange(*curve, 1.0, 2.0, 1.0, 1.5);
    EXPECT_EQ(held.table().back(), 1.5);
    EXPECT_NEAR(held.table()[5], 1.4, 1e-9);
}

// A curve as the speed curve editor draws it, in its units: x across the
// clip, y the speed value, each segment leaving and entering its points level.
Path drawnCurve(const std::vector<Vec2>& points) {
    // Both control points sit half way along x, each at the height of its own end point, which
    // makes the curve level at both ends. For x from 123 to 205 they lie at 164. The list must
    // hold at least one point, since the first is read without a check.
    Path curve;
    curve.moveTo(points.front());
    for (size_t i = 1; i < points.size(); ++i) {
        const float middle = (points[i - 1].x() + points[i].x()) / 2;
        curve.bezierTo({middle, points[i - 1].y()}, {middle, points[i].y()}, points[i]);
    }
    return curve;
}

TEST(TimeRemapperSpeedCurve, TheClipPlaysTheSpeedsDrawnAcrossItsTime) {
    // 1x over the first 123 of 322, then up to 1.45, which range 10 reads as
    // 5.5x, for the rest.
    Path curve = drawnCurve({{0, 1}, {123, 1}, {205, 1.45f}, {322, 1.45f}});
    const double material = 8.0, rate = 25.0;
    // The helper returns seconds, so multiplying by the rate gives the number of frames, which
    // must match the size of the table built below.
    const double frames = TimeRemapper::speedCurveDurationWithRange(curve, 10.0, material, rate) * rate;
    EXPECT_NEAR(frames, std::round(frames), 1e-9) << "a whole number of frames";
    TimeRemapper remapper(rate);
    remapper.setSpeedCurveWithRange(curve, 10.0, material, 0.0, material);
    const std::vector<double>& table = remapper.table();
    const size_t n = table.size();
    EXPECT_EQ(static_cast<double>(n), std::round(frames));
    ASSERT_GT(n, 50u);
    // Source frames a frame, where the curve is level.
    const auto step = [&](size_t k) { return (table[k + 1] - table[k]) * rate; };
    // The bounds carry the x positions 123 and 205 of 322 over to table entries. Each loop stays
    // clear of the bend and stops one entry early, because a step reads the next entry too. The
    // tolerance is 2 percent of the speed in both.
    for (size_t k = 0; k + 1 < n * 123 / 322; ++k) EXPECT_NEAR(step(k), 1.0, 0.02) << k;
    for (size_t k = n * 205 / 322 + 1; k + 1 < n; ++k) EXPECT_NEAR(step(k), 5.5, 0.11) << k;
    // The last frame starts the material's last 5.5 frames.
    EXPECT_NEAR(table.back() + 5.5 / rate, material, 0.02 * 5.5 / rate);
}

TEST(TimeRemapperSpeedCurve, PlainCurveAndEndTime) {
    const auto curve = straightCurve(2.0f, 2.0f);
    EXPECT_NEAR(TimeRemapper::speedCurveDuration(*curve, 2.0, 25.0), 1.0, 1e-9);
    TimeRemapper remapper(25.0);
    remapper.setSpeedCurve(*curve, 2.0);
    ASSERT_EQ(remapper.table().size(), 25u);
    expectRising(remapper.table(), 0.0, 0.08);
    // 0.5 s is frame 12.5, and 12.5 * 0.08 = 1.0.
    EXPECT_NEAR(remapper.map(0.5), 1.0, 1e-9);

    // The end time rebuilds the table from the stored curve and clip duration.
    remapper.setEndTime(99.0);
    // The 99 s do not lengthen the table, unlike the end time of a plain frame table.
    EXPECT_EQ(remapper.table().size(), 25u);
    EXPECT_EQ(remapper.mode(), TimeRemapper::kModeSpeedCurve);

    // Copies own their curve.
    TimeRemapper copy(remapper);
    EXPECT_NE(copy.curve(), remapper.curve());
    EXPECT_EQ(copy.curve()->segmentCount(), 1);
    TimeRemapper assigned(30.0);
    assigned = remapper;
    // Resetting the source after the assignment would break the assigned remapper if it still
    // pointed at the source's curve or table.
    remapper.reset();
    EXPECT_EQ(remapper.curve(), nullptr);
    EXPECT_EQ(assigned.table().size(), 25u);
    EXPECT_NEAR(assigned.map(0.5), 1.0, 1e-9);

    // A curve without segments changes nothing.
    TimeRemapper frozen(25.0);
    frozen.setFreezeTime(3.0);
    // A path without segments is the exception to setters starting from scratch: the frozen mode
    // set before must survive both calls.
    frozen.setSpeedCurve(Path(), 2.0);
    frozen.setSpeedCurveWithRange(Path(), 1.0, 2.0, 0.0, 5.0);
    EXPECT_EQ(frozen.mode(), TimeRemapper::kModeFreeze);
}

TEST(TimeRemapperSpeedCurve, SamplesCurvedSegments) {
    // Speed rising along a cubic from 1 to 3.
    Path curve;
    curve.moveTo({0, 1});
    curve.bezierTo({0.3f, 1}, {0.7f, 3}, {1, 3});
    curve.lineTo({2, 3});
    // Forty samples over x from 0 to 2 lie 0.05 apart, so the first 20 fall on the cubic, the rest
    // on the level line, and sample 10 is at x = 0.5.
    const std::vector<float> samples = TimeRemapper::sampleSpeedCurve(curve, 40);
    ASSERT_EQ(samples.size(), 40u);
    EXPECT_NEAR(samples[0], 1.0f, 1e-4);
    for (size_t i = 1; i < 20; ++i) EXPECT_GE(samples[i], samples[i - 1]) << i;
    for (size_t i = 20; i < 40; ++i) EXPECT_NEAR(samples[i], 3.0f, 1e-3) << i;
    EXPECT_NEAR(samples[10], 2.0f, 0.05f);  // half way up at x = 0.5, by symmetry

    // A curve that runs back on itself is read on its way out.
    Path bulge;
    bulge.moveTo({0, 1});
    bulge.bezierTo({2, 2}, {2, 2}, {1, 3});
    const std::vector<float> back = TimeRemapper::sampleSpeedCurve(bulge, 30);
    ASSERT_EQ(back.size(), 30u);
    for (size_t i = 1; i < back.size(); ++i) EXPECT_GE(back[i], back[i - 1]);
    // On its way back the curve climbs on to 3, so a last sample below 2.5 shows that the return
    // leg was not read.
    EXPECT_LT(back.back(), 2.5f);
    EXPECT_TRUE(TimeRemapper::sampleSpeedCurve(bulge, 0).empty());
}

TEST(TimeRemapperSpeedCurve, SpeedZeroStaysBounded) {
    // A curve that touches speed 0 in the middle, and one that stays at 0.
    Path dip;
    dip.moveTo({0, 1});
    dip.lineTo({0.5f, 0});
    dip.lineTo({1, 1});
    const auto stopped = straightCurve(0.0f, 0.0f);
    const auto backwards = straightCurve(-2.0f, -2.0f);
    // The three curves touch zero, stay at zero and go negative. Without a lower bound on the
    // speed the played time would be infinite or negative.
    for (Path* curve : {&dip, stopped.get(), backwards.get()}) {
        const double d = TimeRemapper::speedCurveDuration(*curve, 2.0, 25.0);
        const double dr = TimeRemapper::speedCurveDurationWithRange(*curve, 1.0, 2.0, 25.0);
        EXPECT_TRUE(std::isfinite(d) && d > 0.0);
        EXPECT_TRUE(std::isfinite(dr) && dr > 0.0);
        // Two seconds are 50 frames of 0.04 s, and none of them may play slower than
        // kMinimumSpeed, which bounds the total.
        EXPECT_LE(d, 50 * 0.04 / TimeRemapper::kMinimumSpeed + 1e-6);
        for (bool withRange : {false, true}) {
            TimeRemapper remapper(25.0);
            if (withRange) {
                remapper.setSpeedCurveWithRange(*curve, 1.0, 2.0, 0.0, 100.0);
            } else {
                remapper.setSpeedCurve(*curve, 2.0);
            }
            ASSERT_EQ(remapper.mode(), TimeRemapper::kModeSpeedCurve);
            EXPECT_LE(static_cast<int64_t>(remapper.table().size()), TimeRemapper::kMaxTableEntries);
            // Source times may stand still but must not run backwards, even for the curve with
            // negative speeds.
            for (size_t k = 1; k < remapper.table().size(); ++k)
                ASSERT_GE(remapper.table()[k], remapper.table()[k - 1]);
            for (double t : {0.0, 0.7, 5.0}) EXPECT_TRUE(std::isfinite(remapper.map(t)));
        }
    }

    // A table longer than the cap is refused: the time passes unchanged.
    kytest::LogCapture log;
    TimeRemapper huge(25.0);
    huge.setSpeedCurve(*stopped, 1e7);
    // The refused setter leaves no mode or table behind, so this differs from a failed load, which
    // stays in table mode.
    EXPECT_EQ(huge.mode(), TimeRemapper::kModeNone);
    EXPECT_TRUE(huge.table().empty());
    EXPECT_EQ(huge.map(3.0), 3.0);
    huge.setSpeedCurveWithRange(*stopped, 1.0, 1e7, 0.0, 1e9);
    EXPECT_EQ(huge.mode(), TimeRemapper::kModeNone);
    // The static helper has no mode to report a refusal with and returns NaN, so callers have to
    // test for it before using the duration.
    EXPECT_TRUE(std::isnan(TimeRemapper::speedCurveDuration(*stopped, 1e9, 25.0)));
    EXPECT_TRUE(log.contains("no frame table can hold"));
}
