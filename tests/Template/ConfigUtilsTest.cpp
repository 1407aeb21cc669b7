#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Render/Template/Config.h"
#include "Render/Template/ConfigUtils.h"
#include "tests/Template/TemplateFixtures.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

using namespace KYVideoEngine::Core;

namespace {

std::string videoFixture() {
    return std::string(KY_FIXTURE_DIR) + "/template_video_4s.mp4";
}

std::vector<ZuReplaceableAssetInfo> media(const std::vector<std::string>& paths) {
    std::vector<ZuReplaceableAssetInfo> list;
    for (const auto& path : paths) {
        ZuReplaceableAssetInfo info;
        info.mPath = path;
        list.push_back(info);
    }
    return list;
}

std::vector<std::string> images(size_t count) {
    return std::vector<std::string>(count, "/media/photo.jpg");
}

struct Placed {
    std::string name;
    double start;
    int mediaIndex = -1;
    double mediaStart = 0;
    double mediaFrames = 0;
    bool operator==(const Placed& o) const {
        return name == o.name && start == o.start && mediaIndex == o.mediaIndex &&
               std::abs(mediaStart - o.mediaStart) < 0.01 && std::abs(mediaFrames - o.mediaFrames) < 0.01;
    }
};

std::ostream& operator<<(std::ostream& out, const Placed& p) {
    return out << p.name << "@" << p.start << "[" << p.mediaIndex << " " << p.mediaStart << " "
               << p.mediaFrames << "]";
}

std::vector<Placed> placed(const ConfigUtils& utils, const std::string& prefix = "") {
    std::vector<Placed> list;
    for (const auto& comp : utils.orderedComps()) {
        list.push_back({comp.mComp->mName.substr(prefix.size()), comp.mStartFrame, comp.mMediaIndex,
                        comp.mMediaStartFrame, comp.mMediaFrames});
    }
    return list;
}

// One single-slot segment, whose picture layer shows `frames` frames of the
// medium, shifted by `offset`; no entrance, no exit.
std::string oneSegmentTemplate(int frames, int offset) {
    return R"({"type": 2, "fps": 25, "size": [8, 8], "offsets": {"seg": )" + std::to_string(offset) + R"(},
        "assets": [{"key": "slot", "type": 3, "name": "src"}],
        "sources": [{"name": "src", "duration": 50,
                     "layers": [{"type": 1, "ui_key": "_dynamic_img_", "range": [0, 0, )" +
           std::to_string(frames) + R"(]}]}],
        "segments": [{"name": "seg", "duration": 50, "layers": [{"type": 1, "source": "slot"}]}]})";
}

class DynamicTimeline : public ::testing::Test {
protected:
    kytest::LogCapture mLog;
};

}  // namespace

TEST_F(DynamicTimeline, SixMediaOverEntranceSegmentsAndExit) {
    const ConfigUtils utils(kytest::templateConfigText("dynamic_basic"), media(images(6)), false);
    ASSERT_TRUE(utils.isValid());
    EXPECT_EQ(
        placed(utils),
        (std::vector<Placed>{
            {"entrance", 0}, {"seg_a", 35}, {"seg_b", 95}, {"seg_a", 180}, {"seg_a", 240}, {"exit", 305}}));
    EXPECT_EQ(utils.durationFrames(), 345u);
    EXPECT_FLOAT_EQ(utils.durationSeconds(), 345.0f / 25.0f);
    EXPECT_EQ(utils.timeline().at("seg_a").mStartFrames, (std::vector<uint64_t>{35, 180, 240}));
    EXPECT_EQ(utils.timeline().at("exit").mStartFrames, (std::vector<uint64_t>{305}));

    // Slots: two layers on one asset share it, nested comps add theirs, and
    // a layer without the audio-video bit adds none.
    EXPECT_EQ(utils.entrance()->mSourceKeys, (std::vector<std::string>{"slot1"}));
    EXPECT_EQ(utils.segments()[0]->mSourceKeys, (std::vector<std::string>{"slot1"}));
    EXPECT_EQ(utils.segments()[1]->mSourceKeys, (std::vector<std::string>{"slot2", "slot3"}));
    EXPECT_TRUE(utils.exit()->mSourceKeys.empty());
    EXPECT_EQ(utils.segments()[1]->mStyle, 1);
    EXPECT_EQ(utils.segments()[1]->mOffset, -15);
    EXPECT_EQ(utils.entrance()->mOffset, 99) << "read, but never applied";
    EXPECT_TRUE(utils.entrance()->mTopLevel);
    EXPECT_DOUBLE_EQ(utils.findSource("src")->mFps, 25.0);
    EXPECT_EQ(utils.findSource("src")->mLayers[0]->mOut, 75);
    EXPECT_EQ(utils.layersBySource("slot1").size(), 4u);
    EXPECT_EQ(utils.width(), 720);
    EXPECT_EQ(utils.height(), 1280);
    EXPECT_EQ(utils.uuid(), "dynamic-example");
    EXPECT_EQ(utils.modType(), 9);
    EXPECT_EQ(utils.description(), "Entrance, segments A and B, exit");

    // The Config of the folder gets the same timeline from its own user media.
    Config config(kytest::templateFolder("dynamic_basic"));
    ASSERT_TRUE(config.isValid());
    EXPECT_EQ(config.width(), 720);
    EXPECT_EQ(config.expand(), 3);
    EXPECT_EQ(config.backgroundColor(), Color(0xFF000000u));
    config.setUserMedia(images(6), false);
    EXPECT_EQ(config.durationFrames(), 345u);
    EXPECT_EQ(placed(*config.configUtils(), config.namePrefix())[2], (Placed{"seg_b", 95}));
    EXPECT_FALSE(mLog.contains("[ERROR]"));
}

TEST_F(DynamicTimeline, MediaCountsShapeTheTimeline) {
    struct Case {
        size_t media;
        std::vector<Placed> expected;
        uint64_t duration;
    };
    const Case cases[] = {
        {0, {{"entrance", 0}, {"exit", 40}}, 80},
        {1, {{"entrance", 0}, {"exit", 40}}, 80},
        {2, {{"entrance", 0}, {"seg_a", 35}, {"exit", 100}}, 140},
        // Fewer media left than seg_b takes: the first one-slot segment.
        {3, {{"entrance", 0}, {"seg_a", 35}, {"seg_a", 95}, {"exit", 160}}, 200},
        {4, {{"entrance", 0}, {"seg_a", 35}, {"seg_b", 95}, {"exit", 185}}, 225},
    };
    for (const auto& c : cases) {
        const ConfigUtils utils(kytest::templateConfigText("dynamic_basic"), media(images(c.media)), false);
        EXPECT_EQ(placed(utils), c.expected) << c.media;
        EXPECT_EQ(utils.durationFrames(), c.duration) << c.media;
    }

    // Media left over with no segment that fits them are dropped; a segment
    // without slots takes its turn and no media.
    const std::string twoOnly = R"({"type": 2, "fps": 25,
        "assets": [{"key": "s1", "type": 3, "name": "src"}, {"key": "s2", "type": 3, "name": "src"}],
        "sources": [{"name": "src", "duration": 10}],
        "segments": [{"name": "pair", "duration": 20, "layers": [{"type": 1, "source": "s1"}, {"type": 1, "source": "s2"}]},
                     {"name": "empty", "duration": 5}]})";
    const ConfigUtils odd(twoOnly, media(images(3)), false);
    EXPECT_EQ(placed(odd), (std::vector<Placed>{{"pair", 0}, {"empty", 20}}));
    EXPECT_EQ(odd.durationFrames(), 25u);

    // Shifts before frame 0 start at 0.
    const ConfigUtils early(oneSegmentTemplate(25, -100), media(images(2)), false);
    EXPECT_EQ(placed(early), (std::vector<Placed>{{"seg", 0}, {"seg", 0}}));
    EXPECT_EQ(early.durationFrames(), 50u);
}

TEST_F(DynamicTimeline, CompsThatNestEachOtherStillEnd) {
    const ConfigUtils utils(kytest::templateConfigText("dynamic_cycle"), media(images(3)), false);
    ASSERT_TRUE(utils.isValid());
    EXPECT_EQ(utils.segments()[0]->mSourceKeys, (std::vector<std::string>{"slot"}));
    EXPECT_EQ(placed(utils), (std::vector<Placed>{{"segment", 0}, {"segment", 30}, {"segment", 60}}));
    EXPECT_EQ(utils.durationFrames(), 90u);

    Config config(kytest::templateFolder("dynamic_cycle"));
    config.setUserMedia(images(2), false);
    EXPECT_EQ(config.durationFrames(), 60u);
}

TEST_F(DynamicTimeline, ReadsPlainTemplatesAndRejectsGarbageQuietly) {
    const ConfigUtils plain(kytest::templateConfigText("plain_basic"), media(images(4)), false);
    ASSERT_TRUE(plain.isValid());
    EXPECT_EQ(plain.width(), 640);
    EXPECT_EQ(plain.height(), 360);
    EXPECT_EQ(plain.durationFrames(), 100u);
    EXPECT_FLOAT_EQ(plain.durationSeconds(), 4.0f);
    EXPECT_TRUE(plain.orderedComps().empty());
    EXPECT_TRUE(plain.findComp("main")->mTopLevel);
    EXPECT_FALSE(plain.findComp("inner")->mTopLevel);

    for (const char* text : {"", "{", "[1]", "nonsense"}) {
        const ConfigUtils bad(text, media(images(2)), false);
        EXPECT_FALSE(bad.isValid()) << text;
        EXPECT_EQ(bad.durationFrames(), 0u) << text;
    }
    EXPECT_TRUE(mLog.lines().empty());

    const ConfigUtils noRate(R"({"type": 2, "segments": []})", {}, false);
    EXPECT_FLOAT_EQ(noRate.durationSeconds(), 0.0f);

    // A comp read before the root's "fps" does not get it.
    const ConfigUtils late(R"({"type": 2, "entrance": {"name": "e", "duration": 5}, "fps": 30})", {}, false);
    EXPECT_DOUBLE_EQ(late.entrance()->mFps, 0.0);
    EXPECT_FLOAT_EQ(late.fps(), 30.0f);
}

TEST_F(DynamicTimeline, VideosPlayOnAcrossSegments) {
    // Entrance photo, then the 4 s video: seg_a shows 3 s of it per piece and
    // winds back 0.6 s for its overlap, so the second piece starts at 2.4 s
    // and takes the 1.6 s left. seg_b is passed over (two slots).
    const auto list = media({"/media/photo.jpg", videoFixture(), "/media/photo.jpg", "/media/photo.jpg"});
    const ConfigUtils spread(kytest::templateConfigText("dynamic_basic"), list, true);
    EXPECT_EQ(placed(spread), (std::vector<Placed>{{"entrance", 0},
                                                   {"seg_a", 35, 1, 0, 0},
                                                   {"seg_a", 95, 1, 60, 40},
                                                   {"seg_b", 155},
                                                   {"exit", 245}}));
    EXPECT_EQ(spread.durationFrames(), 285u);

    // Spreading off, or a run too short for the segment, lays videos out as
    // any medium.
    const ConfigUtils off(kytest::templateConfigText("dynamic_basic"), list, false);
    EXPECT_EQ(off.durationFrames(), 225u);

    // A clip range sets where the video starts and ends.
    auto clipped = list;
    clipped[1].mClipStart = 1.0;
    clipped[1].mClipEnd = 3.0;
    const ConfigUtils clip(kytest::templateConfigText("dynamic_basic"), clipped, true);
    EXPECT_EQ(placed(clip)[1], (Placed{"seg_a", 35, 1, 25, 50}));
    // A clip without its end plays to the end of the file.
    clipped[1].mClipEnd = -1.0;
    const ConfigUtils open(kytest::templateConfigText("dynamic_basic"), clipped, true);
    EXPECT_EQ(placed(open)[1], (Placed{"seg_a", 35, 1, 25, 75}));
}

TEST_F(DynamicTimeline, SpreadingEndsWhereTheVideoDoesNotMoveOn) {
    // A picture layer of length 0, and a segment whose overlap takes back all
    // it shows: each would show the same instant of the video for ever.
    for (const auto& [frames, offset] : {std::pair{0, 0}, std::pair{25, -25}}) {
        const ConfigUtils utils(oneSegmentTemplate(frames, offset), media({videoFixture()}), true);
        const auto list = placed(utils);
        ASSERT_EQ(list.size(), 1u) << frames;
        EXPECT_EQ(list[0], (Placed{"seg", 0, 0, 0, 100})) << frames;
    }
    // A video that can't be opened is laid out as any medium.
    kytest::TempDir dir;
    const std::string broken = dir.write("broken.mp4", "not a video at all");
    const ConfigUtils unreadable(oneSegmentTemplate(25, 0), media({broken, dir.file("missing.MOV")}), true);
    EXPECT_EQ(placed(unreadable), (std::vector<Placed>{{"seg", 0}, {"seg", 50}}));
}
