#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "Render/Core/TimeRemapper.h"
#include "tests/support/LogCapture.h"

using namespace KYVideoEngine::Core;

namespace {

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
    EXPECT_DOUBLE_EQ(remapper.duration(), 13.0 / 25.0);
    const struct {
        double t, expected;
    } cases[] = {{0.4, 0.0},  {0.42, 0.5}, {0.46, 1.5}, {0.48, 2.0}, {0.5, 2.0},
                 {0.52, 2.0}, {9.0, 2.0},  {0.3, 0.0},  {-5.0, 0.0}, {0.4000005, 0.0}};
    for (const auto& c : cases) EXPECT_NEAR(remapper.map(c.t), c.expected, 1e-9) << "t = " << c.t;
    EXPECT_EQ(remapper.mapToFrame(0.46), 37);  // 1.5 s at 25
}

TEST(TimeRemapper, FreezeAndLimitsUseTheTolerance) {
    TimeRemapper remapper(25.0);
    remapper.setFreezeTime(1.25);
    EXPECT_EQ(remapper.mode(), TimeRemapper::kModeFreeze);
    for (double t : {-1.0, 0.0, 1.25, 80.0}) EXPECT_EQ(remapper.map(t), 1.25);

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
    EXPECT_TRUE(remapper.table().empty());
    EXPECT_EQ(remapper.startFrame(), 0);
    EXPECT_EQ(remapper.duration(), 0.0);

    remapper.setFrameTable({4.0}, 2);
    EXPECT_EQ(remapper.limitTime(), 0.0);
    EXPECT_EQ(remapper.map(100.0), 4.0);

    remapper.reset();
    EXPECT_EQ(remapper.mode(), TimeRemapper::kModeNone);
    EXPECT_TRUE(remapper.table().empty());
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
    EXPECT_DOUBLE_EQ(remapper.duration(), 15.0 / 25.0);
    EXPECT_EQ(remapper.map(0.2), 0.0);           // frame 5
    EXPECT_NEAR(remapper.map(0.28), 0.2, 1e-9);  // frame 7
    EXPECT_NEAR(remapper.map(0.3), 0.25, 1e-9);  // frame 7.5
    EXPECT_EQ(remapper.map(5.0), 0.9);
}

TEST(TimeRemapper, LoadSkipsValuesOfTheWrongForm) {
    kytest::LogCapture log;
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
        remapper.setFreezeTime(9.0);
        remapper.load(parse(c.json), nullptr);
        EXPECT_EQ(remapper.mode(), TimeRemapper::kModeFrameTable);
        EXPECT_EQ(remapper.startFrame(), c.startFrame);
        EXPECT_EQ(remapper.table(), c.table);
        EXPECT_DOUBLE_EQ(remapper.duration(), (static_cast<double>(c.table.size()) + c.startFrame) / 25.0);
    }
    EXPECT_EQ(log.count("skipped 5 remap values that are not numbers"), 1u);
}

TEST(TimeRemapper, LoadOfNonObjectGivesIdentity) {
    for (const char* json : {"[1, 2, 3]", "0.5", "\"datas/remap.json\"", "null", "true"}) {
        SCOPED_TRACE(json);
        kytest::LogCapture log;
        TimeRemapper remapper = threeFrameTable();
        remapper.load(parse(json), nullptr);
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
        TimeRemapper remapper = threeFrameTable();
        remapper.setEndTime(c.end);
        EXPECT_EQ(remapper.startFrame(), c.startFrame);
        EXPECT_EQ(remapper.table(), c.table);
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
    remapper.setFrameTable({1.5}, std::numeric_limits<int64_t>::min());
    remapper.setEndTime(1e12);
    EXPECT_EQ(static_cast<int64_t>(remapper.table().size()), TimeRemapper::kMaxTableEntries);
    EXPECT_EQ(remapper.table().back(), 1.5);
    EXPECT_TRUE(log.contains("the table is cut"));
}

TEST(TimeRemapper, CopiesAreDeep) {
    const TimeRemapper original = threeFrameTable();

    TimeRemapper copy(original);
    copy.setEndTime(0.6);
    EXPECT_EQ(copy.table().size(), 5u);
    EXPECT_EQ(original.table(), (std::vector<double>{0.0, 1.0, 2.0}));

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
    self = alias;
    EXPECT_EQ(self.table(), original.table());
    EXPECT_EQ(self.startFrame(), 10);
    EXPECT_DOUBLE_EQ(self.duration(), original.duration());
}
