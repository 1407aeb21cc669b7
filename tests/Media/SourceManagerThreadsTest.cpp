/*
 * Sets calls into a SourceManager against decodes running on its pool threads. The gated tests
 * hold a pool decode inside a GateDelegate, make the call that has to cope with it, then open the
 * gate and let the pool come to rest before reading records and counts. The random test drives
 * Playback, which seeks and plays while sources come and go, compares the bytes counted with the
 * bytes held, and finally checks that nothing is left over. The gate has to be open before a wait
 * for idle, or that wait runs into its timeout.
 */
#include "Render/Media/SourceManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <list>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "Render/Media/KYPixelData.h"
#include "Render/Media/SourceData.h"
#include "Render/Media/VideoSequenceData.h"
#include "Render/Media/VideoSequenceDelegate.h"
#include "tests/support/CacheTestMedia.h"
#include "tests/support/FakeCacheRoot.h"
#include "tests/support/GateDelegate.h"

using namespace KYVideoEngine::Core;
using namespace std::chrono_literals;
using kytest::blueThenGreen;
using kytest::FakeCacheRoot;
using kytest::GateDelegate;

namespace {

std::string fixture(const std::string& name) {
    return std::string(KY_FIXTURE_DIR) + "/" + name;
}

// Polls for an exact count for up to 20 seconds and returns false on timeout. A count that is only
// passed through between two polls can be missed, so it suits a value that holds, such as the one
// task kept at the gate.
bool waitForPending(const SourceManager& cache, int64_t count) {
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (cache.pendingTaskCount() != count) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

class SourceManagerThreadsTest : public ::testing::Test {
protected:
    void SetUp() override {
        mCache = std::make_unique<SourceManager>(0);
        auto root = std::make_unique<FakeCacheRoot>();
        mRoot = root.get();
        mCache->start(std::move(root));
    }
    // A failed test must not leave a pool thread waiting at the gate.
    void TearDown() override { mDelegate.open(); }

    // Outlives the cache, whose decoders tell it when they go.
    GateDelegate mDelegate;
    std::unique_ptr<SourceManager> mCache;
    FakeCacheRoot* mRoot = nullptr;
};

TEST_F(SourceManagerThreadsTest, AMissDecodesAFrameATaskIsStillDecoding) {
    const VideoSequenceData sequence = blueThenGreen();
    GateDelegate& delegate = mDelegate;
    ASSERT_NE(mCache->sourceData(kytest::sequenceInfo("s", sequence, &delegate)), nullptr);
    // The root wants the sequence at frame 1 only, at 0.5 s, so the pool has a single frame to
    // work on.
    mRoot->show("s", FakeCacheRoot::at({1}, 0.5));
    mCache->setCurrentFrame(1);
    // The task made the frame's entry and waits inside its decode.
    ASSERT_TRUE(delegate.waitForPoolEntry());

    // The gate opens only after this call, so it can return only by decoding on the calling
    // thread; waiting for the task would never end.
    std::shared_ptr<KYPixelData> frame = mCache->frameAt("s", 0.5);
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->isValid());
    delegate.open();
    ASSERT_TRUE(mCache->waitUntilIdle(30s));

    // The task's later pixels were freed; the map keeps the synchronous frame.
    EXPECT_EQ(mCache->recordOfKey("s")->mFrames.at(500000), frame);
    // The task finished its decode after the entry had been filled, so its result is not counted,
    // neither here nor in the usage below.
    EXPECT_EQ(mCache->poolDecodeCount(), 0);
    EXPECT_EQ(mCache->usage(), frame->byteSize());
}

TEST_F(SourceManagerThreadsTest, AVideoTaskStopsWhenThePlayPositionMovedOn) {
    const VideoSequenceData sequence = blueThenGreen();
    GateDelegate& delegate = mDelegate;
    SourceData* record = mCache->sourceData(kytest::sequenceInfo("s", sequence, &delegate));
    ASSERT_NE(record, nullptr);
    mRoot->show("s", FakeCacheRoot::playing(25.0));
    mCache->setCurrentFrame(10);
    ASSERT_TRUE(delegate.waitForPoolEntry());

    // The tasks of frame 16 end at once, leaving their window to the one of
    // frame 10, which still works.
    mCache->setCurrentFrame(16);
    // Waiting until one task is left makes sure the tasks of frame 16 have ended before the gate
    // opens, so whatever is decoded for their window is the work of the held task.
    ASSERT_TRUE(waitForPending(*mCache, 1));
    delegate.open();
    ASSERT_TRUE(mCache->waitUntilIdle(30s));

    // Its first frame was dropped by the new position, and it decoded no
    // other of its own window (frame 16 is more than five frames past 10):
    // it went on with the window of frame 16, without a gap.
    EXPECT_GT(mCache->poolDecodeCount(), 0);
    EXPECT_FALSE(record->mLoading.load());
    // The key where the window of frame 16 begins: 16 / 25 = 0.64 s, or 640000 microseconds. Frame
    // 10 has the key 400000.
    const int64_t from = static_cast<int64_t>(16 / 25.0 * 1e6);
    for (const auto& frame : record->mFrames) {
        if (frame.first < from) {
            // Entries older than the new position may stay in the map, but they must hold no
            // decoded picture.
            EXPECT_FALSE(frame.second->isValid()) << frame.first;
        }
    }
}

TEST_F(SourceManagerThreadsTest, UnloadingARecordDoesNotWaitForItsDecodeUnderWay) {
    const VideoSequenceData sequence = blueThenGreen();
    SourceData* record = mCache->sourceData(kytest::sequenceInfo("s", sequence, &mDelegate));
    ASSERT_NE(record, nullptr);
    mRoot->show("s", FakeCacheRoot::at({1}, 0.5));
    mCache->setCurrentFrame(1);
    ASSERT_TRUE(mDelegate.waitForPoolEntry());

    // At frame 40 nothing needs the sequence: the pass unloads it while its
    // decoder is still held at the gate.
    mRoot->hide("s");
    std::atomic<bool> positioned{false};
    // The call runs on its own thread because it would block if unloading waited for the decode,
    // and this thread must stay free to open the gate.
    std::thread renderer([&] {
        mCache->setCurrentFrame(40);
        positioned = true;
    });
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!positioned.load() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(1ms);
    // Read before the gate opens: afterwards even a call that had waited for the decode would
    // finish and set the flag.
    const bool returnedBeforeTheDecode = positioned.load();
    mDelegate.open();
    // Joined before the assertion that can leave the test early, since destroying a thread that is
    // still joinable ends the program.
    renderer.join();
    EXPECT_TRUE(returnedBeforeTheDecode);
    ASSERT_TRUE(mCache->waitUntilIdle(30s));
    // The task let the busy decoder go when it was done with it.
    EXPECT_EQ(record->mPoolProvider, nullptr);
    // The decode ended after the record was unloaded, and its frame must not find its way back
    // into the map or the usage.
    EXPECT_TRUE(record->mFrames.empty());
    EXPECT_EQ(mCache->usage(), 0);
}

// Owns its cache like the render root: stops it, lets its sources go, then
// deletes it.
class OwningRoot {
public:
    OwningRoot() : mCache(std::make_unique<SourceManager>(0)) {
        auto host = std::make_unique<FakeCacheRoot>();
        mHost = host.get();
        mCache->start(std::move(host));
    }
    // The keys are removed while the cache still exists, and after stop() so that no new pool work
    // starts for them. All of it runs on the thread that destroys the root, which is held up while
    // a decode is under way.
    ~OwningRoot() {
        mCache->stop();
        for (const std::string& key : mKeys) mCache->removeSource(key);
        mCache.reset();
    }
    // A failed ASSERT returns from this function only, not from the test, and then the key is
    // neither remembered nor shown.
    void add(const CacheSourceInfo& info) {
        ASSERT_NE(mCache->sourceData(info), nullptr);
        mKeys.push_back(info.mKey);
        mHost->show(info.mKey, FakeCacheRoot::playing(25.0));
    }
    SourceManager& cache() { return *mCache; }

private:
    std::unique_ptr<SourceManager> mCache;
    FakeCacheRoot* mHost = nullptr;
    std::vector<std::string> mKeys;
};

TEST(SourceManagerRootThreads, DestroyingTheRootWhileAPoolThreadDecodesIsClean) {
    const VideoSequenceData sequence = blueThenGreen();
    // Declared before the root so that it outlives the cache, whose decoders still call it while
    // they are being destroyed.
    GateDelegate delegate;
    auto root = std::make_unique<OwningRoot>();
    root->add(kytest::sequenceInfo("s", sequence, &delegate));
    root->add(kytest::fileSourceInfo("v", fixture("cache1080_a.mp4")));
    root->cache().setCurrentFrame(1);
    ASSERT_TRUE(delegate.waitForPoolEntry());

    std::atomic<bool> destroyed{false};
    // Opens the gate whatever happens, so no thread is left waiting.
    struct Opener {
        GateDelegate& gate;
        ~Opener() { gate.open(); }
    } opener{delegate};
    // Destroying the root blocks until the gate opens, so it needs a thread of its own.
    std::thread destroyer([&] {
        root.reset();
        destroyed = true;
    });
    // The root waits for the decode that is under way...
    std::this_thread::sleep_for(100ms);
    // A destructor that waits cannot have finished while the gate is shut, however slow the
    // machine, so the pause cannot cause a false failure.
    EXPECT_FALSE(destroyed.load());
    delegate.open();
    destroyer.join();
    // ...which ended after its frame; its decoder went before its source.
    EXPECT_TRUE(destroyed.load());
    EXPECT_GE(delegate.closed(), 1);
}

// ---------------------------------------------------------------------------
// Random playback with sources coming and going between frames.

// Counts the calls that reach it after its source left.
class CountingDelegate : public VideoSequenceDelegate {
public:
    bool prepareItem(std::string& /*path*/, double /*offset*/) override {
        check();
        return true;
    }
    void releaseItem(const std::string& /*path*/) override { check(); }
    void close() override { check(); }
    void leave() { mGone = true; }
    // One total for all delegates, so the final check need not visit each of them. It is atomic
    // because pool threads and the playing thread can both add to it.
    static std::atomic<int> sLateCalls;

private:
    void check() {
        if (mGone.load()) ++sLateCalls;
    }
    // Set by the playing thread while a pool thread may be reading it.
    std::atomic<bool> mGone{false};
};
std::atomic<int> CountingDelegate::sLateCalls{0};

// A source that is registered at the moment. The same times function is given to the root and used
// to fetch frames, so the pool prepares the very times that playback asks for.
struct LiveSource {
    std::string key;
    FakeCacheRoot::TimesAt times;
    // Borrowed from Playback::mDelegates; null for everything but video sequences.
    CountingDelegate* delegate = nullptr;
};

// Plays a random timeline on one cache while sources are added and removed. Its methods use
// ASSERT, which only ends the method itself, so the caller has to look for fatal failures before
// going on.
class Playback {
public:
    // The seed fixes the random choices, but not how the pool threads interleave with them.
    explicit Playback(uint32_t seed) : mRandom(seed), mPngBytes(kytest::fileBytes(fixture("palette.png"))) {
        mCache = std::make_unique<SourceManager>(0);
        auto host = std::make_unique<FakeCacheRoot>();
        mHost = host.get();
        mCache->start(std::move(host));
    }

    void addRandomSource() {
        LiveSource live;
        live.key = "k" + std::to_string(mNextKey++);
        const int kind = pick(0, 9);
        const double rate = 12.5 * pick(1, 4);
        const double offset = pick(0, 20) / 10.0;
        // Builds a function from frame number to source time that wraps at the duration. With
        // offset 1.0, rate 25 and duration 4, frame 100 gives 1 + 100 / 25 = 5, which wraps to 1.0
        // s. fabs keeps the time from going negative for frames before 0, which a prediction can
        // reach. The inner lambda copies its values because it outlives this call.
        auto looping = [rate, offset](double duration) -> FakeCacheRoot::TimesAt {
            return [=](int64_t frame) {
                return std::vector<double>{
                    std::fmod(offset + std::fabs(static_cast<double>(frame)) / rate, duration)};
            };
        };
        CacheSourceInfo info;
        std::vector<uint8_t> bytes;
        switch (kind) {
            case 0:
                info = kytest::fileSourceInfo(live.key, fixture("clip320.mp4"));
                live.times = looping(4);
                break;
            case 1:
                info = kytest::fileSourceInfo(live.key, fixture("cache_clip160.mp4"));
                live.times = looping(10);
                break;
            case 2:
                info = kytest::fileSourceInfo(live.key, fixture("clip2997.mp4"));
                live.times = looping(2);
                break;
            case 3:
                info = kytest::fileSourceInfo(live.key, fixture("cache1080_a.mp4"));
                live.times = looping(2);
                break;
            case 4:
                info = kytest::fileSourceInfo(live.key, fixture("picture.gif"));
                live.times = looping(1);
                break;
            case 5:
                info = kytest::fileSourceInfo(live.key, fixture("two_tone.png"));
                live.times = still();
                break;
            case 6:
                info = kytest::fileSourceInfo(live.key, fixture("cache_still1080.png"));
                live.times = still();
                break;
            case 7:
                info = kytest::imageListInfo(
                    live.key, {fixture("two_tone.png"), fixture("palette.png"), fixture("marker.jpg")});
                // Gives indexes 0 to 3 for a list of three files, so index 3 regularly goes past
                // the last one.
                live.times = [](int64_t frame) {
                    return std::vector<double>{static_cast<double>(std::llabs(frame) % 4)};
                };
                break;
            case 8:
                // The caller's copy goes right after the registration.
                bytes = mPngBytes;
                info = kytest::memoryImageInfo(live.key, bytes);
                live.times = still();
                break;
            default:
                // Delegates are kept after their source has left, so a late call is counted
                // instead of reaching a deleted object. Holding them by pointer keeps their
                // addresses fixed as the list grows.
                mDelegates.push_back(std::make_unique<CountingDelegate>());
                live.delegate = mDelegates.back().get();
                info = kytest::sequenceInfo(live.key, mSequence, live.delegate);
                live.times = looping(5);
                break;
        }
        ASSERT_NE(mCache->sourceData(info), nullptr) << info.mPath;
        mHost->show(live.key, live.times);
        mLive.push_back(std::move(live));
    }

    // Needs at least one live source; with none the range to pick from would run from 0 to -1.
    void removeRandomSource() {
        auto it = mLive.begin();
        std::advance(it, pick(0, static_cast<int>(mLive.size()) - 1));
        removeSource(it);
    }

    void removeAll() {
        while (!mLive.empty()) removeSource(mLive.begin());
    }

    // One frame as the edit manager and the render root drive it.
    void playFrame() {
        // The mode changes in about one frame of twenty, which leaves runs long enough for the
        // pool to get ahead.
        if (pick(0, 19) == 0) mMode = pick(0, 6);
        // Modes 0 to 2 go forward by 1, by 2 to 5 or by 6 to 30 frames, modes 3 to 5 go back by
        // the same steps, and mode 6 jumps anywhere in the timeline.
        switch (mMode) {
            case 0:
                mFrame += 1;
                break;
            case 1:
                mFrame += pick(2, 5);
                break;
            case 2:
                mFrame += pick(6, 30);
                break;
            case 3:
                mFrame -= 1;
                break;
            case 4:
                mFrame -= pick(2, 5);
                break;
            case 5:
                mFrame -= pick(6, 30);
                break;
            default:
                mFrame = pick(0, 1000);
                break;
        }
        // Play turns round at the ends of a 1000-frame timeline.
        if (mFrame < 0 || mFrame > 1000) {
            mFrame = std::clamp<int64_t>(mFrame, 0, 1000);
            // Keeps the step size and flips the direction: mode 1 becomes 4, and 5 becomes 2. Mode
            // 6 does not get here, since its jumps stay within 0 to 1000.
            mMode = mMode < 3 ? mMode + 3 : mMode - 3;
        }
        mCache->setCurrentFrame(mFrame);
        mCache->setPlayMode(mMode);
        // Zero to three frames ahead in the direction of play; for mode 6 the guess lies at or
        // behind the current frame.
        mCache->setPredictedFrame(mFrame + (mMode < 3 ? 1 : -1) * pick(0, 3));
        for (const LiveSource& live : mLive) {
            const SourceData* record = mCache->recordOfKey(live.key);
            ASSERT_NE(record, nullptr);
            for (double seconds : live.times(mFrame)) {
                std::shared_ptr<KYPixelData> frame = mCache->frameAt(live.key, seconds);
                ASSERT_NE(frame, nullptr) << live.key << " at " << seconds;
                ASSERT_TRUE(frame->isValid());
                const uint8_t* pixels = frame->pixels();
                ASSERT_NE(pixels, nullptr);
                // Reads both ends of the buffer, so that pixels freed or cut short would be
                // touched here; the sum gives the reads a use.
                mChecksum += pixels[0] + pixels[frame->byteSize() - 1];
                // Every seventh frame is remembered by a weak pointer, which does not keep it
                // alive. finish() uses these to see that frames are really freed.
                if (++mFetches % 7 == 0) mHandedOut.push_back(frame);
            }
        }
        // The position moves one frame on in every mode, backward ones included. mFrame itself is
        // unchanged, so the next step starts from the frame just played.
        mCache->setCurrentFrame(mFrame + 1);
    }

    // With the pool idle: the bytes counted are the bytes held.
    void checkAccounting() {
        // The pool adds frames on its own threads, so the maps can be summed only once it is at
        // rest.
        ASSERT_TRUE(mCache->waitUntilIdle(30s)) << "the pool did not come to rest";
        int64_t held = 0;
        for (const std::string& name : recordNames()) {
            for (const auto& frame : mCache->findRecord(name)->mFrames) held += frame.second->byteSize();
        }
        EXPECT_EQ(held, mCache->usage());
    }

    void finish() {
        removeAll();
        ASSERT_TRUE(mCache->waitUntilIdle(30s));
        EXPECT_EQ(mCache->usage(), 0);
        // Collected before the cache goes, because the names are needed to find the records it
        // owns.
        const std::set<std::string> names = recordNames();
        EXPECT_GT(names.size(), 3u);
        for (const std::string& name : names) {
            const SourceData* record = mCache->findRecord(name);
            EXPECT_TRUE(record->mFrames.empty()) << name;
            EXPECT_EQ(record->mPoolProvider, nullptr) << name;
            EXPECT_EQ(record->mSyncProvider, nullptr) << name;
        }
        mCache.reset();
        size_t alive = 0;
        for (const auto& frame : mHandedOut) alive += frame.expired() ? 0 : 1;
        EXPECT_EQ(alive, 0u) << "frames outlived the cache and every caller";
        // Without this the count of surviving frames would also be zero when none had been
        // remembered.
        EXPECT_GT(mHandedOut.size(), 0u);
        EXPECT_EQ(CountingDelegate::sLateCalls.load(), 0);
    }

    size_t sourceCount() const { return mLive.size(); }
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(mRandom); }

private:
    static FakeCacheRoot::TimesAt still() {
        return [](int64_t) { return std::vector<double>{0.0}; };
    }

    // The root stops asking for the key before the source is removed. The delegate is marked as
    // left only after removeSource returns, since calls up to then are allowed, and the list node
    // goes last because its key is used until then.
    void removeSource(std::list<LiveSource>::iterator it) {
        mHost->hide(it->key);
        mCache->removeSource(it->key);
        if (it->delegate) it->delegate->leave();
        mLive.erase(it);
    }

    // Every record so far: each one is weighed (and listed) by every
    // priority pass, and records are never deleted before the cache.
    std::set<std::string> recordNames() {
        for (const auto& bucket : mCache->bucketNames())
            mNames.insert(bucket.second.begin(), bucket.second.end());
        return mNames;
    }

    std::mt19937 mRandom;
    std::unique_ptr<SourceManager> mCache;
    FakeCacheRoot* mHost = nullptr;
    std::vector<uint8_t> mPngBytes;
    // Shared by all sequence sources, which therefore meet on one record while each brings its own
    // delegate.
    const VideoSequenceData mSequence = blueThenGreen();
    std::list<std::unique_ptr<CountingDelegate>> mDelegates;
    std::list<LiveSource> mLive;
    std::set<std::string> mNames;
    std::vector<std::weak_ptr<KYPixelData>> mHandedOut;
    int64_t mFrame = 0;
    int32_t mMode = 0;
    int mNextKey = 0;
    uint64_t mFetches = 0;
    uint64_t mChecksum = 0;
};

TEST(SourceManagerPlaybackThreads, RandomSeeksAndPlayModesWhileSourcesComeAndGo) {
    Playback playback(20240611);
    for (int i = 0; i < 4; ++i) playback.addRandomSource();
    const int frames = kytest::playWhileSourcesComeAndGo(playback, kytest::stressSeconds(), [&](int played) {
        // The check waits for the pool to come to rest, so it runs only every 150 frames and
        // leaves the threads busy in between.
        if (played % 150 == 0) playback.checkAccounting();
    });
    // After a fatal failure in a helper the playback state may be incomplete, so the closing
    // checks are skipped.
    if (::testing::Test::HasFatalFailure()) return;
    playback.finish();
    ::testing::Test::RecordProperty("frames", frames);
    EXPECT_GT(frames, 0);
}

}  // namespace
