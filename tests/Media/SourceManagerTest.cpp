/*
 * Checks one SourceManager call by call, comparing its records, frames, counters and log lines
 * with fixed expectations. A test registers media under a key, asks for a frame by key and time,
 * then looks at the SourceData record behind that key. Several keys can lead to one record, so
 * records are looked up both by key and by name. The counters run on through a test, which makes
 * an expected count depend on the calls before it. Most tests use a FakeCacheRoot; the last two
 * run the cache on a RenderManager.
 */
#include "Render/Media/SourceManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "Render/GL/RotateRenderPass.h"
#include "Render/Graph/RenderManager.h"
#include "Render/Media/AVSource.h"
#include "Render/Media/KYPixelData.h"
#include "Render/Media/SourceData.h"
#include "Render/Media/VideoSequenceData.h"
#include "Render/Media/VideoSequenceDelegate.h"
#include "Render/Template/Config.h"
#include "tests/support/CacheTestMedia.h"
#include "tests/support/FakeCacheRoot.h"
#include "tests/support/LogCapture.h"

using namespace KYVideoEngine::Core;
using kytest::blueThenGreen;
using kytest::FakeCacheRoot;
using kytest::fileBytes;

namespace {

std::string fixture(const std::string& name) {
    return std::string(KY_FIXTURE_DIR) + "/" + name;
}

// A cache started on a fake root.
class SourceManagerTest : public ::testing::Test {
protected:
    // Zero lies below the minimum, so these tests run with the 50 MiB budget.
    void SetUp() override { startCache(0); }

    // The old cache is destroyed before the next one is built; a plain assignment would build the
    // new one first and have both alive for a moment. Ownership of the root moves into the cache,
    // so mRoot is borrowed: it is taken before the move and replaced on each start.
    void startCache(int64_t cacheBytes) {
        mCache.reset();
        mCache = std::make_unique<SourceManager>(cacheBytes);
        auto root = std::make_unique<FakeCacheRoot>();
        mRoot = root.get();
        mCache->start(std::move(root));
    }

    // The record belongs to the cache. The result is null when the file does not exist, so callers
    // check it before use.
    SourceData* add(const std::string& key, const std::string& file) {
        return mCache->sourceData(kytest::fileSourceInfo(key, fixture(file)));
    }

    kytest::LogCapture mLog;
    std::unique_ptr<SourceManager> mCache;
    FakeCacheRoot* mRoot = nullptr;
};

TEST_F(SourceManagerTest, BudgetIsTheCacheSizeButAtLeast50MiB) {
    struct Case {
        int64_t cacheBytes;
        int64_t budget;
        const char* logged;
    };
    // The second case is one byte short of 50 * 1048576 = 52428800 and is still raised to it; the
    // third, 300 * 1048576, is kept as given. The reserve is a quarter of the resulting budget,
    // not of the argument: 13107200 bytes for the first two cases.
    const Case cases[] = {
        {300, 52428800, "SourceManager enabled, cache size : 50M"},
        {52428799, 52428800, "SourceManager enabled, cache size : 50M"},
        {314572800, 314572800, "SourceManager enabled, cache size : 300M"},
    };
    for (const Case& c : cases) {
        // The first two cases log the same line, so without clearing the second would count it
        // twice.
        mLog.clear();
        SourceManager cache(c.cacheBytes);
        EXPECT_EQ(cache.budget(), c.budget) << c.cacheBytes;
        EXPECT_EQ(cache.reserve(), c.budget / 4) << c.cacheBytes;
        EXPECT_EQ(mLog.count(c.logged), 1u) << c.cacheBytes;
    }
}

TEST_F(SourceManagerTest, SourcesOfOneFileShareARecordThatOutlivesItsUsers) {
    const std::string path = fixture("clip320.mp4");
    SourceData* a = add("a", "clip320.mp4");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(add("b", "clip320.mp4"), a);
    EXPECT_EQ(a->mKind, SourceData::kVideo);
    EXPECT_TRUE(a->mValid);
    EXPECT_EQ(a->mWidth, 320);
    EXPECT_EQ(a->mHeight, 240);
    EXPECT_EQ(a->mPixelFormat, 2);
    EXPECT_NEAR(a->mDuration, 4.0, 0.05);
    EXPECT_EQ(a->mRotatePass, nullptr);
    EXPECT_EQ(a->mUsers.size(), 2u);
    EXPECT_EQ(mCache->findRecord(path), a);

    std::shared_ptr<KYPixelData> frame = mCache->frameAt("a", 1.0);
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->isValid());
    EXPECT_NEAR(frame->time().seconds(), 1.0, 0.021);
    EXPECT_EQ(frame->width(), 320);
    EXPECT_EQ(frame->byteSize(), 320 * 240 * 4);
    EXPECT_FALSE(frame->rowsBottomUp());
    // One cached frame of four bytes per pixel: 320 * 240 * 4 = 307200.
    EXPECT_EQ(mCache->usage(), 320 * 240 * 4);

    // One user leaving keeps the frames for the other.
    mCache->removeSource("a");
    EXPECT_EQ(mCache->frameAt("b", 1.0), frame);
    // The request through "a" was the miss that decoded the frame, and this one through "b" is the
    // first hit. Frames hang on the shared record, not on the key that asked for them.
    EXPECT_EQ(mCache->hitCount(), 1);

    // The last one unloads the record, which stays registered; frames still
    // held by a caller stay whole.
    mCache->removeSource("b");
    EXPECT_TRUE(a->mFrames.empty());
    EXPECT_EQ(a->mSyncProvider, nullptr);
    // Usage counts what the cache holds, so it drops to zero although this test still owns the
    // frame.
    EXPECT_EQ(mCache->usage(), 0);
    EXPECT_EQ(mCache->findRecord(path), a);
    EXPECT_EQ(mCache->recordOfKey("b"), nullptr);
    EXPECT_NE(frame->pixels(), nullptr);

    // A later source of the same file reuses it without inspecting again.
    EXPECT_EQ(add("c", "clip320.mp4"), a);
    EXPECT_EQ(mRoot->metadataReads(path), 1);
}

TEST_F(SourceManagerTest, RecordsTakeKindSizeAndNameFromTheMedia) {
    const std::vector<std::string> list = {fixture("two_tone.png"), fixture("palette.png"),
                                           fixture("marker.jpg")};
    const VideoSequenceData sequence = blueThenGreen();
    struct Case {
        const char* what;
        CacheSourceInfo info;
        // The name a record is found by: the path for a single file, the first path plus the
        // number of files for a list, and the same with a prefix for a video sequence. The count
        // keeps the list of three apart from the still two_tone.png, which is registered in the
        // same loop.
        std::string name;
        int32_t kind;
        int32_t width;
        int32_t height;
        int quarterTurns;
    };
    const Case cases[] = {
        {"gif", kytest::fileSourceInfo("g", fixture("picture.gif")), fixture("picture.gif"), 4, 32, 16, 0},
        {"still", kytest::fileSourceInfo("i", fixture("two_tone.png")), fixture("two_tone.png"), 2, 32, 16,
         0},
        {"image list", kytest::imageListInfo("l", list), fixture("two_tone.png") + "3", 3, 32, 16, 0},
        // The reader reads this file's display matrix as 270 degrees.
        {"three quarter turns", kytest::fileSourceInfo("r", fixture("clip320_rotate90.mp4")),
         fixture("clip320_rotate90.mp4"), 1, 320, 240, 3},
        {"half turn", kytest::fileSourceInfo("h", fixture("clip320_rotate180.mp4")),
         fixture("clip320_rotate180.mp4"), 1, 320, 240, 2},
        {"video sequence", kytest::sequenceInfo("s", sequence, nullptr),
         "videos_" + fixture("seq_blue_2s.mp4") + "2", 5, 320, 240, 0},
    };
    for (const Case& c : cases) {
        SourceData* record = mCache->sourceData(c.info);
        ASSERT_NE(record, nullptr) << c.what;
        EXPECT_EQ(mCache->findRecord(c.name), record) << c.what;
        EXPECT_TRUE(record->mValid) << c.what;
        EXPECT_EQ(record->mKind, c.kind) << c.what;
        EXPECT_EQ(record->mWidth, c.width) << c.what;
        EXPECT_EQ(record->mHeight, c.height) << c.what;
        // A record that needs no turning has no rotate pass, which the table writes as 0.
        EXPECT_EQ(record->mRotatePass ? record->mRotatePass->quarterTurns() : 0, c.quarterTurns) << c.what;
    }
    // The indexes 5 and 3 used from here on are positions in the table above, so reordering its
    // rows changes what is checked.
    EXPECT_NEAR(mCache->findRecord(cases[5].name)->mDuration, 5.0, 1e-9);
    // The pass reports the upright size.
    EXPECT_EQ(mCache->findRecord(cases[3].name)->mRotatePass->width(false), 240);
}

TEST_F(SourceManagerTest, MediaThatCannotBeCachedOrInspected) {
    const std::string missing = fixture("no_such_file.mp4");
    EXPECT_EQ(add("m", "no_such_file.mp4"), nullptr);
    EXPECT_TRUE(mLog.contains("File not found: " + missing));

    CacheSourceInfo comp = kytest::fileSourceInfo("c", fixture("clip320.mp4"));
    // The path names a file that exists, so it is the source type alone that gets this one
    // refused.
    comp.mSourceType = 3;
    EXPECT_EQ(mCache->sourceData(comp), nullptr);
    EXPECT_EQ(mCache->sourceData(kytest::fileSourceInfo("e", "")), nullptr);

    const std::string text = fixture("text.mp4");
    // A file that exists but cannot be read as video still gets a record, marked invalid. A
    // non-null result therefore does not mean that frames can be had: frameAt returns null for
    // this key.
    SourceData* record = add("t", "text.mp4");
    ASSERT_NE(record, nullptr);
    EXPECT_FALSE(record->mValid);
    EXPECT_TRUE(mLog.contains("Video not find or unsupport video format : " + text));
    // Cleared so that the next check can only match a line logged by frameAt.
    mLog.clear();
    EXPECT_EQ(mCache->frameAt("t", 0.0), nullptr);
    EXPECT_TRUE(mLog.contains("sourceData invaild : " + text));

    EXPECT_EQ(mCache->frameAt("never", 0.0), nullptr);
    EXPECT_TRUE(mLog.contains("Not Find Key From Source"));
}

TEST_F(SourceManagerTest, MemoryImagesAreNumberedAndKeepTheirOwnBytes) {
    std::vector<uint8_t> bytes = fileBytes(fixture("two_tone.png"));
    ASSERT_FALSE(bytes.empty());
    for (int i = 0; i < 3; ++i) {
        const std::string key = "m" + std::to_string(i);
        SourceData* record = mCache->sourceData(kytest::memoryImageInfo(key, bytes));
        ASSERT_NE(record, nullptr);
        // All three sources carry the same bytes, yet each key gets its own numbered record:
        // memory images are not matched by content as files are matched by path.
        EXPECT_EQ(mCache->findRecord("no_path_image_data_" + std::to_string(i)), record);
        EXPECT_EQ(record->mKind, SourceData::kImage);
        EXPECT_EQ(record->mWidth, 32);
        EXPECT_EQ(record->mHeight, 16);
    }
    // The same source registered again keeps its record.
    EXPECT_EQ(mCache->sourceData(kytest::memoryImageInfo("m1", bytes)),
              mCache->findRecord("no_path_image_data_1"));
    // Registering "m1" again did not use up a number, so the names still end at 2.
    EXPECT_EQ(mCache->findRecord("no_path_image_data_3"), nullptr);

    // The caller's bytes may go: the record decodes from its own copy.
    std::fill(bytes.begin(), bytes.end(), 0);
    // clear() keeps the allocation and shrink_to_fit() asks for its release, so a record that
    // pointed into this vector would find zeros or freed memory.
    bytes.clear();
    bytes.shrink_to_fit();
    std::shared_ptr<KYPixelData> frame = mCache->frameAt("m0", 0.0);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->width(), 32);
    EXPECT_TRUE(frame->rowsBottomUp());
    // Blue, green, red, alpha; the last row in memory is the red top.
    const uint8_t* top = frame->pixels() + 15 * 32 * 4;
    // Row 15 of 16 starts at byte 15 * 32 * 4 = 1920. Byte 0 of a pixel is blue and byte 2 is red,
    // with some margin for the decoded values.
    EXPECT_LT(top[0], 16);
    EXPECT_GT(top[2], 240);
}

TEST_F(SourceManagerTest, TimeKeysAreWholeMicrosecondsIn64Bits) {
    struct Case {
        double seconds;
        int64_t key;
    };
    // Keys are cut off, not rounded: 0.0399999 s is 39999.9 microseconds and gives 39999. The
    // times 2200 s and 3600.25 s give keys above 2147483647, the largest 32-bit value. NaN is
    // expected to give 0; a bare conversion of NaN to an integer is undefined in C++.
    const Case cases[] = {{1.0000004, 1000000}, {1.0000009, 1000000},   {0.0399999, 39999},
                          {-0.5, -500000},      {2200.0, 2200000000LL}, {3600.25, 3600250000LL},
                          {std::nan(""), 0}};
    for (const Case& c : cases) EXPECT_EQ(SourceManager::timeKey(c.seconds), c.key) << c.seconds;
}

TEST_F(SourceManagerTest, LookupsUseTheKeyOfTheAskedTime) {
    // A still image answers every time with its one frame.
    add("img", "two_tone.png");
    std::shared_ptr<KYPixelData> still = mCache->frameAt("img", 0.0);
    ASSERT_NE(still, nullptr);
    EXPECT_EQ(mCache->frameAt("img", 3.5), still);
    // The request at 3.5 s added no entry of its own, because a still image is stored under key 0
    // whatever the asked time.
    EXPECT_EQ(mCache->recordOfKey("img")->mFrames.count(0), 1u);
    EXPECT_NEAR(still->time().seconds(), 0.0, 1e-12);

    // Times within one microsecond share a frame.
    add("v", "clip320.mp4");
    std::shared_ptr<KYPixelData> early = mCache->frameAt("v", 1.0000004);
    EXPECT_EQ(mCache->frameAt("v", 1.0000009), early);
    EXPECT_EQ(mCache->recordOfKey("v")->mFrames.count(1000000), 1u);
    // The misses are the first request for the image and the first for the video; the second
    // request for each is a hit.
    EXPECT_EQ(mCache->missCount(), 2);
    EXPECT_EQ(mCache->hitCount(), 2);

    // An image-sequence index past the last file decodes the last file.
    const std::vector<std::string> list = {fixture("two_tone.png"), fixture("palette.png"),
                                           fixture("marker.jpg")};
    mCache->sourceData(kytest::imageListInfo("seq", list));
    std::shared_ptr<KYPixelData> second = mCache->frameAt("seq", 1);
    std::shared_ptr<KYPixelData> past = mCache->frameAt("seq", 7);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(past, nullptr);
    EXPECT_EQ(second->width(), 64);
    // Index 7 is past the last index, 2, so marker.jpg is decoded, 48 pixels wide. Only the choice
    // of file is limited: the frame keeps the time 7.0 and the key 7000000.
    EXPECT_EQ(past->width(), 48);
    EXPECT_EQ(past->height(), 24);
    EXPECT_NEAR(past->time().seconds(), 7.0, 1e-9);
    EXPECT_EQ(mCache->recordOfKey("seq")->mFrames.count(7000000), 1u);
}

TEST_F(SourceManagerTest, FramesPastTheThirtySixthMinuteKeepTheirOwnKeys) {
    add("long", "cache_long_1fps.mp4");
    // Both times lie beyond 2147.48 s, where a signed 32-bit count of microseconds ends, so they
    // need 64-bit keys to stay apart.
    std::shared_ptr<KYPixelData> late = mCache->frameAt("long", 2200.0);
    std::shared_ptr<KYPixelData> later = mCache->frameAt("long", 2300.0);
    ASSERT_NE(late, nullptr);
    ASSERT_NE(later, nullptr);
    EXPECT_NE(late, later);
    EXPECT_NEAR(late->time().seconds(), 2200.0, 1.0);
    EXPECT_NEAR(later->time().seconds(), 2300.0, 1.0);
    const SourceData* record = mCache->recordOfKey("long");
    EXPECT_EQ(record->mFrames.count(2200000000LL), 1u);
    EXPECT_EQ(record->mFrames.count(2300000000LL), 1u);
    EXPECT_EQ(mCache->frameAt("long", 2200.0), late);
}

// Records the calls a video sequence makes of its delegate; after gone() no
// call may come any more (its owner would have freed it).
class CheckedDelegate : public VideoSequenceDelegate {
public:
    bool prepareItem(std::string& /*path*/, double /*offset*/) override {
        EXPECT_FALSE(mGone) << "a delegate was used after its source left";
        ++mPrepared;
        return true;
    }
    void releaseItem(const std::string& /*path*/) override { EXPECT_FALSE(mGone); }
    void close() override {
        EXPECT_FALSE(mGone);
        ++mClosed;
    }
    // The test calls this once removeSource has returned. The delegate itself stays alive, so a
    // late call is reported as a failure instead of touching freed memory.
    void gone() { mGone = true; }

    int mPrepared = 0;
    int mClosed = 0;

private:
    bool mGone = false;
};

TEST_F(SourceManagerTest, AVideoSequenceStopsUsingTheDelegateOfASourceThatLeft) {
    const VideoSequenceData sequence = blueThenGreen();
    // These locals end with the test body, before the fixture destroys the cache, so both sources
    // have to be removed by the end of the test.
    CheckedDelegate first;
    CheckedDelegate second;
    SourceData* record = mCache->sourceData(kytest::sequenceInfo("a", sequence, &first));
    ASSERT_NE(record, nullptr);
    // The delegate is not part of a record's identity: the same sequence with another delegate
    // gives the same record.
    EXPECT_EQ(mCache->sourceData(kytest::sequenceInfo("b", sequence, &second)), record);

    ASSERT_NE(mCache->frameAt("a", 0.5), nullptr);
    EXPECT_EQ(first.mPrepared, 1);
    mCache->removeSource("a");
    EXPECT_GE(first.mClosed, 1);
    first.gone();

    // Both decoders are made again, with the remaining source's delegate.
    std::shared_ptr<KYPixelData> green = mCache->frameAt("b", 2.5);
    ASSERT_NE(green, nullptr);
    EXPECT_EQ(second.mPrepared, 1);
    // The green item is 160 x 120: its frames keep their own size.
    EXPECT_EQ(green->width(), 160);
    EXPECT_EQ(green->byteSize(), 160 * 120 * 4);
    // Frames of one record can differ in size, so byte counts have to come from the frame and not
    // from the record's width and height.
    EXPECT_EQ(mCache->frameAt("b", 0.5)->width(), 320);
    mCache->removeSource("b");
    EXPECT_GE(second.mClosed, 1);
    second.gone();
    EXPECT_EQ(mCache->usage(), 0);
}

TEST_F(SourceManagerTest, StoppedCacheDecodesOnlyOnRequest) {
    add("v", "clip320.mp4");
    mRoot->show("v", FakeCacheRoot::playing(25.0));
    mCache->stop();
    // Forgets what the root was asked before this point, so the check below sees only requests
    // made after stop().
    mRoot->clearAsked();
    mCache->setCurrentFrame(7);
    mCache->setPredictedFrame(9);
    EXPECT_TRUE(mRoot->askedFrames().empty());
    EXPECT_EQ(mCache->pendingTaskCount(), 0);
    // A miss is decoded on the calling thread, which needs no pool; the pool's own decode count
    // stays at 0.
    EXPECT_NE(mCache->frameAt("v", 0.3), nullptr);
    EXPECT_EQ(mCache->poolDecodeCount(), 0);
}

// A render root whose layers want one source at the composition time.
class RequestingRoot : public RenderManager {
public:
    explicit RequestingRoot(Config* config) : RenderManager(config, false, 0, -1) {}
    // Notes each time the cache asks about and requests that same time for "v", the key the test
    // registers later.
    void collectSourceFrames(const TimeUnit& time, FrameRequestMap& requests) override {
        mAsked.push_back(time.seconds());
        requests["v"].push_back(time.seconds());
    }
    std::vector<double> mAsked;
};

TEST(SourceManagerOnARoot, FollowsTheRootsRateRequestsAndMetadata) {
    Config config(320, 240, 30.0, 100, "root", 8);
    RequestingRoot root(&config);
    SourceManager cache(0);
    // Passed as a plain pointer, the root stays with the test. It is declared before the cache and
    // so outlives it.
    cache.start(&root);
    // start() alone already asks about 20 frames, before a source is registered. They begin at
    // frame 0 and are spaced by the root's rate, so entry 3 is 3 / 30 = 0.1 s.
    ASSERT_EQ(root.mAsked.size(), 20u);
    EXPECT_DOUBLE_EQ(root.mAsked[3], 3 / 30.0);

    const std::string path = fixture("clip320.mp4");
    SourceData* record = cache.sourceData(kytest::fileSourceInfo("v", path));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->mWidth, 320);
    EXPECT_TRUE(root.renderSettings()->videoMetadata(path)->isValid());
    cache.setCurrentFrame(3);
    ASSERT_TRUE(cache.waitUntilIdle(std::chrono::seconds(30)));
    // The pool fills the map, so it is read only once idle. Frames 3, 4, 5, 6 and 7 make five
    // entries, the last under 7 / 30 s = 233333 microseconds.
    EXPECT_EQ(record->mFrames.size(), 5u);
    EXPECT_EQ(record->mFrames.count(SourceManager::timeKey(7 / 30.0)), 1u);
}

TEST(SourceManagerOnARoot, OnlyFileSourcesOfThePoolAreCached) {
    Config config(320, 240, 30.0, 100, "root", 8);
    RenderManager root(&config, false, 0, -1);
    // Pooled: the root deletes it.
    AVSource* solid = new AVSource("solid", &root, Color(0.0f, 0.0f, 1.0f, 1.0f), 16, 16);
    SourceManager cache(0);
    cache.start(&root);
    EXPECT_EQ(cache.sourceData(solid), nullptr);
    // The cast picks the AVSource overload of a call that also takes a CacheSourceInfo.
    EXPECT_EQ(cache.sourceData(static_cast<AVSource*>(nullptr)), nullptr);
    EXPECT_EQ(cache.recordOfKey("solid"), nullptr);
}

}  // namespace
