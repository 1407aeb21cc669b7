/*
 * Moves the play position of a SourceManager over a fake cache root and checks which decoded
 * frames it prepares, keeps or drops. The first two tests cover the window arithmetic alone. The
 * others typically register media, tell the fake root which source times a timeline frame needs,
 * then set the current frame. That call runs a scheduling pass that gives the records their
 * priority and wanted keys, which can be read at once. Decoding runs on pool tasks, so its results
 * are read only after the cache is idle.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Render/Media/KYPixelData.h"
#include "Render/Media/PrefetchWindow.h"
#include "Render/Media/SourceData.h"
#include "Render/Media/SourceManager.h"
#include "tests/support/FakeCacheRoot.h"

using namespace KYVideoEngine::Core;
using namespace std::chrono_literals;
using kytest::FakeCacheRoot;

namespace {

// Four bytes per pixel make 8294400 bytes. The 50 MiB budget is 52428800, so six such frames stay
// below it and the seventh passes it.
constexpr int64_t kFrame1080 = 1920 * 1080 * 4;

std::string fixture(const std::string& name) {
    return std::string(KY_FIXTURE_DIR) + "/" + name;
}

// A negative step counts down, as backward play does: range(103, -1, 10) gives 103, 102 and so on
// to 94. A count of 0 gives an empty list.
std::vector<int64_t> range(int64_t first, int64_t step, int count) {
    std::vector<int64_t> frames;
    for (int i = 0; i < count; ++i) frames.push_back(first + step * i);
    return frames;
}

// Keys come out in the iteration order of mFrames and are not sorted here. Callers compare them
// with ascending lists such as mWanted.
std::vector<int64_t> keysOf(const SourceData& record) {
    std::vector<int64_t> keys;
    for (const auto& frame : record.mFrames) {
        // An entry can be present without holding a usable picture, so counting entries alone
        // would overstate what was decoded.
        if (frame.second->isValid()) keys.push_back(frame.first);
    }
    return keys;
}

TEST(PrefetchWindow, FramesOfEachPlayMode) {
    struct Case {
        int32_t mode;
        std::vector<int64_t> frames;
    };
    // Modes 1 and 2 start three frames behind position 100, modes 4 and 5 three frames ahead of
    // it, and modes 2 and 5 cover 10 frames instead of 20. Values outside 0 to 5 give no frames at
    // all.
    const Case cases[] = {
        {0, range(100, 1, 20)},
        {1, range(97, 1, 20)},
        {2, range(97, 1, 10)},
        {3, range(100, -1, 20)},
        {4, range(103, -1, 20)},
        {5, range(103, -1, 10)},
        {6, {}},
        {-1, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(PrefetchWindow::frames(c.mode, 100), c.frames) << c.mode;
}

TEST(PrefetchWindow, WeightsAndTheStillImageRule) {
    // The weight halves with each frame of distance, in either direction: 2^20 at 0, 2^19 at 1,
    // 2^1 at 19. From 20 on it stays at 1 and never falls to 0, which would look like a medium
    // nobody needs.
    EXPECT_EQ(PrefetchWindow::weight(0), 1048576);
    EXPECT_EQ(PrefetchWindow::weight(1), 524288);
    EXPECT_EQ(PrefetchWindow::weight(-1), 524288);
    EXPECT_EQ(PrefetchWindow::weight(19), 2);
    EXPECT_EQ(PrefetchWindow::weight(20), 1);
    // A current frame left far behind a jump still counts, least of all.
    EXPECT_EQ(PrefetchWindow::weight(35), 1);

    // The larger the still, the lower the weight that is enough to keep it. 262144 is 2^18, the
    // weight of a frame two away, and 32768 is 2^15, five away. The 16 x 16 case shows that small
    // pictures do not raise the bar above 2^18.
    EXPECT_EQ(PrefetchWindow::stillImageKeepPriority(1920, 1080), 262144);
    EXPECT_EQ(PrefetchWindow::stillImageKeepPriority(4000, 3000), 32768);
    EXPECT_EQ(PrefetchWindow::stillImageKeepPriority(16, 16), 262144);
    // 64 megapixels: x = 23, so any weight keeps it.
    EXPECT_EQ(PrefetchWindow::stillImageKeepPriority(8000, 8000), 1);
}

class SourcePrefetchTest : public ::testing::Test {
protected:
    void SetUp() override { startCache(0); }
    void TearDown() override { EXPECT_TRUE(mCache->waitUntilIdle(30s)); }

    // Replaces any earlier cache, so record pointers taken from that one must be fetched again
    // with add(). The raw root pointer is taken before the move, because the unique_ptr is empty
    // afterwards.
    void startCache(int64_t cacheBytes) {
        mCache = std::make_unique<SourceManager>(cacheBytes);
        auto root = std::make_unique<FakeCacheRoot>();
        mRoot = root.get();
        mCache->start(std::move(root));
    }

    // Returns a value, so it can only use EXPECT here: the ASSERT macros need a void function. The
    // caller does not own the record.
    SourceData* add(const std::string& key, const std::string& file) {
        SourceData* record = mCache->sourceData(kytest::fileSourceInfo(key, fixture(file)));
        EXPECT_NE(record, nullptr) << file;
        return record;
    }

    // A timeout is a fatal failure but leaves only this helper; the test body carries on after the
    // call.
    void idle() { ASSERT_TRUE(mCache->waitUntilIdle(30s)); }

    std::unique_ptr<SourceManager> mCache;
    // Borrowed from the running cache, and therefore set anew whenever mCache is replaced.
    FakeCacheRoot* mRoot = nullptr;
};

TEST_F(SourcePrefetchTest, ForwardPlayWeighsTheWindowAndDecodesItsFirstFiveFrames) {
    SourceData* everywhere = add("a", "clip320.mp4");
    SourceData* nextOnly = add("b", "clip2997.mp4");
    SourceData* unused = add("c", "two_tone.png");
    SourceData* still = add("s", "marker.jpg");
    SourceData* files = mCache->sourceData(kytest::imageListInfo(
        "l", {fixture("two_tone.png"), fixture("palette.png"), fixture("cache_still1080.png")}));
    // Frame 100 needs 0.0 s and frame 119 needs 0.76 s, so every frame of the window asks for a
    // different time.
    mRoot->show("a", [](int64_t frame) { return std::vector<double>{(frame - 100) / 25.0}; });
    mRoot->show("b", FakeCacheRoot::at({101}, 0.5));
    mRoot->show("s", [](int64_t) { return std::vector<double>{0.0}; });
    // For an image list the value is a file index, not a time. Frames 100 to 119 ask for 0 to 19
    // although the list has three files.
    mRoot->show("l", [](int64_t frame) { return std::vector<double>{static_cast<double>(frame - 100)}; });
    mRoot->clearAsked();
    mCache->setPlayMode(PrefetchWindow::kForward);
    mCache->setCurrentFrame(100);

    EXPECT_EQ(mRoot->askedFrames(), range(100, 1, 20));
    // 2^20 for frame 100 down to 2^1 for frame 119.
    EXPECT_EQ(everywhere->mPriority, (int64_t{1} << 21) - 2);
    std::vector<int64_t> firstFive;
    for (int i = 0; i < 5; ++i) firstFive.push_back(SourceManager::timeKey(i / 25.0));
    // All twenty frames add to the priority, but only the first five become wanted keys: 0, 40000,
    // 80000, 120000 and 160000, in microseconds.
    EXPECT_EQ(everywhere->mWanted, firstFive);
    EXPECT_EQ(nextOnly->mPriority, 524288);
    EXPECT_EQ(nextOnly->mWanted, std::vector<int64_t>{500000});
    EXPECT_EQ(unused->mPriority, 0);
    EXPECT_TRUE(unused->mWanted.empty());
    const auto buckets = mCache->bucketNames();
    ASSERT_EQ(buckets.size(), 3u);
    // Records of equal priority share a bucket, and buckets run from the highest priority down.
    // The list is named by its first file plus its length, which keeps it apart from the single
    // still of the same file.
    EXPECT_EQ(buckets[0],
              std::make_pair((int64_t{1} << 21) - 2,
                             std::vector<std::string>{fixture("clip320.mp4"), fixture("marker.jpg"),
                                                      fixture("two_tone.png") + "3"}));
    EXPECT_EQ(buckets[1], std::make_pair(int64_t{524288}, std::vector<std::string>{fixture("clip2997.mp4")}));
    EXPECT_EQ(buckets[2], std::make_pair(int64_t{0}, std::vector<std::string>{fixture("two_tone.png")}));

    idle();
    EXPECT_EQ(keysOf(*everywhere), everywhere->mWanted);
    EXPECT_EQ(keysOf(*nextOnly), nextOnly->mWanted);
    EXPECT_EQ(keysOf(*still), std::vector<int64_t>{0});
    // Indexes past the last file decode the last file.
    EXPECT_EQ(keysOf(*files), (std::vector<int64_t>{0, 1000000, 2000000, 3000000, 4000000}));
    EXPECT_EQ(files->mFrames.at(1000000)->width(), 64);
    EXPECT_EQ(files->mFrames.at(4000000)->width(), 1920);
    EXPECT_TRUE(unused->mFrames.empty());
    // Five frames of the clip, one of the second clip, one still and five list entries make 12.
    // Each repeated index past the end still counts as a decode of its own.
    EXPECT_EQ(mCache->poolDecodeCount(), 12);
    // What was decoded ahead is found without a decode.
    EXPECT_NE(mCache->frameAt("a", 0.08), nullptr);
    EXPECT_EQ(mCache->missCount(), 0);
}

TEST_F(SourcePrefetchTest, BackwardPlayLooksAtTheCurrentFrameFirst) {
    SourceData* record = add("a", "clip320.mp4");
    mRoot->show("a", [](int64_t frame) { return std::vector<double>{frame / 100.0}; });
    mCache->setPlayMode(PrefetchWindow::kBackward);
    mCache->setCurrentFrame(60);
    // Setting the current frame ran a pass of its own. Clearing here leaves just the frames asked
    // for by the predicted position.
    mRoot->clearAsked();
    mCache->setPredictedFrame(50);

    std::vector<int64_t> expected{60};
    for (int64_t frame : range(50, -1, 20)) expected.push_back(frame);
    EXPECT_EQ(mRoot->askedFrames(), expected);
    std::vector<int64_t> wanted;
    // The current frame 60 takes one of the five places, and the window fills the other four with
    // 50, 49, 48 and 47. The list is in ascending key order, not in the order of asking.
    for (int64_t frame : {47, 48, 49, 50, 60}) wanted.push_back(SourceManager::timeKey(frame / 100.0));
    EXPECT_EQ(record->mWanted, wanted);
    // Frame 60 lies ten frames from the predicted 50 and adds 2^10 = 1024 to the full window sum.
    EXPECT_EQ(record->mPriority, 1024 + (int64_t{1} << 21) - 2);
}

TEST_F(SourcePrefetchTest, RepositioningWhereTheCacheStandsDoesNothing) {
    add("a", "clip320.mp4");
    mRoot->show("a", FakeCacheRoot::playing(25.0));
    mCache->setCurrentFrame(5);
    idle();
    mRoot->clearAsked();
    const int64_t decoded = mCache->poolDecodeCount();
    mCache->setCurrentFrame(5);
    mCache->setPredictedFrame(5);
    EXPECT_TRUE(mRoot->askedFrames().empty());
    EXPECT_EQ(mCache->pendingTaskCount(), 0);
    EXPECT_EQ(mCache->poolDecodeCount(), decoded);
}

TEST_F(SourcePrefetchTest, RememberedRequestsKeepTheTwentyLatestFrames) {
    mCache = std::make_unique<SourceManager>(0);
    // Has to come before start(), which already runs a pass and asks for frames 0 to 19.
    mCache->setLiveRequests(false);
    auto root = std::make_unique<FakeCacheRoot>();
    mRoot = root.get();
    mCache->start(std::move(root));
    EXPECT_EQ(mRoot->askedFrames(), range(0, 1, 20));

    struct Step {
        int64_t frame;
        std::vector<int64_t> asked;
    };
    // Only frames not remembered are asked for again. Moving from 0 to 1 needs 1 to 20, of which
    // 20 alone is new; moving from 30 to 31 adds only 50.
    const Step steps[] = {
        {1, {20}},
        {30, range(30, 1, 20)},
        {31, {50}},
        // 0 to 20 were pushed out by 30 to 50.
        {2, range(2, 1, 20)},
    };
    for (const Step& step : steps) {
        mRoot->clearAsked();
        mCache->setCurrentFrame(step.frame);
        EXPECT_EQ(mRoot->askedFrames(), step.asked) << step.frame;
    }
    // A refresh forgets the remembered requests. Without it, moving from 2 to 3 would ask for
    // frame 22 alone, since 3 to 21 were just asked for.
    mCache->refreshQueue();
    mRoot->clearAsked();
    mCache->setCurrentFrame(3);
    EXPECT_EQ(mRoot->askedFrames(), range(3, 1, 20));
}

TEST_F(SourcePrefetchTest, MediaTheWindowDoesNotNeedLoseTheirFramesEvenWithRoom) {
    SourceData* video = add("v", "clip320.mp4");
    SourceData* still = add("i", "two_tone.png");
    mRoot->show("v", FakeCacheRoot::at({0, 1, 2}, 0.0));
    ASSERT_NE(mCache->frameAt("v", 3.0), nullptr);
    ASSERT_NE(mCache->frameAt("i", 0.0), nullptr);
    EXPECT_GT(mCache->usage(), 0);
    // The window around frame 50 reaches none of the frames 0 to 2, and the still is shown
    // nowhere, so both records weigh 0. Usage is far below the budget, so lack of room is not the
    // cause.
    mCache->setCurrentFrame(50);
    idle();
    EXPECT_EQ(video->mPriority, 0);
    EXPECT_TRUE(video->mFrames.empty());
    EXPECT_TRUE(still->mFrames.empty());
    EXPECT_EQ(video->mSyncProvider, nullptr);
    EXPECT_EQ(mCache->usage(), 0);
}

// Under a 50 MiB budget, five decoded 1080p frames and the quarter kept free
// do not fit: the scheduling pass makes room from the lowest weight up.
TEST_F(SourcePrefetchTest, MakingRoomTrimsOrUnloadsByWeight) {
    struct Case {
        const char* what;
        bool still;
        int64_t shownAt;  // the only frame that needs the medium
        bool kept;
    };
    // Seen from frame 10, distances 1, 2 and 3 weigh 524288, 262144 and 131072. The 1080p still
    // needs 262144 to stay, so a distance of three is too far.
    const Case cases[] = {
        {"video needed next to the predicted frame is trimmed to it", false, 11, true},
        {"video needed two frames away is unloaded", false, 12, false},
        {"1080p still needed next to the predicted frame stays", true, 11, true},
        {"1080p still needed three frames away is unloaded", true, 13, false},
    };
    for (const Case& c : cases) {
        startCache(0);
        SourceData* filler = add("filler", "cache1080_a.mp4");
        // Five frames take 41472000 bytes, while the budget less a quarter is 39321600, so the
        // next pass has to make room.
        for (int i = 0; i < 5; ++i) ASSERT_NE(mCache->frameAt("filler", i / 25.0), nullptr) << c.what;
        const std::string key = c.still ? "still" : "filler";
        SourceData* record = c.still ? add("still", "cache_still1080.png") : filler;
        // Holding this pointer keeps the old pixels alive, so a new decode cannot land at the same
        // address and pass for the kept frame.
        std::shared_ptr<KYPixelData> before = mCache->frameAt(key, 0.0);
        ASSERT_NE(before, nullptr) << c.what;
        mRoot->show(key, FakeCacheRoot::at({c.shownAt}, 0.0));
        mCache->setPlayMode(PrefetchWindow::kForward);
        mCache->setCurrentFrame(10);
        idle();

        // Key 0 is present either way, because the shown frame wants it. An unloaded record has it
        // decoded again, so only the pointer tells keeping from reloading.
        ASSERT_EQ(record->mFrames.count(0), 1u) << c.what;
        EXPECT_EQ(record->mFrames.at(0) == before, c.kept) << c.what;
        EXPECT_EQ(keysOf(*record), std::vector<int64_t>{0}) << c.what;
        EXPECT_EQ(mCache->usage(), kFrame1080) << c.what;
        if (!c.still) {
            EXPECT_EQ(record->mSyncProvider != nullptr, c.kept) << c.what;
        }
    }
}

TEST_F(SourcePrefetchTest, StillsLargerThan50MiBAreDecodedOnlyOnRequest) {
    // 4000 x 3500 pixels: 56000000 bytes decoded.
    SourceData* large = add("big", "cache_still_14mp.png");
    mRoot->show("big", [](int64_t) { return std::vector<double>{0.0}; });
    mCache->setCurrentFrame(1);
    idle();
    // The still has the full priority of a medium needed in the whole window, yet the pool leaves
    // it alone because its size exceeds the budget by itself.
    EXPECT_EQ(large->mPriority, (int64_t{1} << 21) - 2);
    EXPECT_TRUE(large->mFrames.empty());
    std::shared_ptr<KYPixelData> frame = mCache->frameAt("big", 0.0);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->byteSize(), 56000000);
    EXPECT_EQ(mCache->poolDecodeCount(), 0);
    // Its weight keeps it through the next pass, over the budget as it is.
    mCache->setCurrentFrame(2);
    idle();
    EXPECT_EQ(large->mFrames.at(0), frame);
}

TEST_F(SourcePrefetchTest, UsageIsBackWithinTheBudgetAfterPassesAndTasks) {
    SourceData* played = add("a", "cache1080_a.mp4");
    SourceData* left = add("b", "cache1080_b.mp4");
    for (int i = 0; i < 3; ++i) ASSERT_NE(mCache->frameAt("b", i / 25.0), nullptr);
    mRoot->show("a", FakeCacheRoot::playing(25.0));
    mCache->setCurrentFrame(1);
    idle();
    // The three frames of the other video had to go, as nothing shows it. The five wanted frames
    // then fit, at 41472000 of 52428800 bytes.
    EXPECT_EQ(keysOf(*played).size(), 5u);
    EXPECT_TRUE(left->mFrames.empty());
    EXPECT_LE(mCache->usage(), mCache->budget());
    EXPECT_EQ(mCache->usage(), 5 * kFrame1080);
}

TEST_F(SourcePrefetchTest, NoVideoDecodeStartsAtOrAboveTheBudget) {
    SourceData* a = add("a", "cache1080_a.mp4");
    SourceData* b = add("b", "cache1080_b.mp4");
    // Ten wanted frames of 8 MB: more than the 50 MiB budget holds.
    mRoot->show("a", FakeCacheRoot::playing(25.0));
    mRoot->show("b", FakeCacheRoot::playing(25.0));
    mCache->setCurrentFrame(1);
    idle();
    const int64_t usage = mCache->usage();
    // Every decode began below the budget, at most one per record at once.
    EXPECT_LT(usage, mCache->budget() + 2 * kFrame1080);
    // With whole 1080p frames the two bounds leave 7 or 8 of them: 58060800 or 66355200 bytes.
    // Eight happens when both records start a decode while six frames are held.
    EXPECT_GE(usage, mCache->budget());
    EXPECT_LT(usage, 10 * kFrame1080);
    EXPECT_FALSE(a->mLoading.load());
    EXPECT_FALSE(b->mLoading.load());
    // What stays is wanted: the records needed at the predicted frame are
    // only trimmed.
    for (const SourceData* record : {a, b}) {
        for (int64_t key : keysOf(*record)) {
            EXPECT_TRUE(std::binary_search(record->mWanted.begin(), record->mWanted.end(), key)) << key;
        }
    }
}

}  // namespace
