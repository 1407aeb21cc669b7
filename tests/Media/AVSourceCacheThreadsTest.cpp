// Media sources of a render root whose decoded-frame cache decodes ahead on
// its pool: playback with random seeks and play modes while sources come and
// go between frames, and the root going while a pool thread decodes. No GL
// context: the sources fetch their frames from the cache and skip the upload.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <iterator>
#include <list>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "Render/Graph/RenderAVLayer.h"
#include "Render/Graph/RenderManager.h"
#include "Render/Media/AVSource.h"
#include "Render/Media/KYPixelData.h"
#include "Render/Media/SourceData.h"
#include "Render/Media/SourceManager.h"
#include "Render/Media/VideoSequenceData.h"
#include "Render/Template/Config.h"
#include "tests/support/CacheTestMedia.h"
#include "tests/support/GateDelegate.h"

using namespace KYVideoEngine::Core;
using namespace std::chrono_literals;
using kytest::blueThenGreen;

namespace {

constexpr double kFps = 25.0;
constexpr int64_t kTimelineFrames = 1000;

std::string fixture(const std::string& name) {
    return std::string(KY_FIXTURE_DIR) + "/" + name;
}

// A render root with its cache on (at the smallest budget, so that frames
// are evicted all the time) and layers in its own layer list, from which the
// cache learns what the next frames need.
class CachedRoot {
public:
    CachedRoot() : mConfig(320, 240, kFps, kTimelineFrames, "root", 0) {
        mRoot = std::make_unique<RenderManager>(&mConfig, false, -1, -1);
        mRoot->renderSettings()->setSourceManagerEnabled(true);
        mRoot->renderSettings()->setCacheBytes(0);
        mRoot->startSourceManager();
    }

    RenderManager& root() { return *mRoot; }
    SourceManager& cache() { return *mRoot->sourceManager(); }
    std::unique_ptr<RenderManager>& owner() { return mRoot; }

    // A looping layer of the whole timeline that shows the source.
    RenderAVLayer* show(AVSource* source) {
        ZuReplaceableAssetInfo info(0.0f);
        info.mLoop = 1;
        source->setAssetInfo(info);
        auto* layer = new RenderAVLayer(mRoot.get());
        layer->setSource(source);
        layer->setDuration(TimeUnit(kTimelineFrames, kFps));
        mRoot->addLayer(layer, false, LayerGroupType::Content);
        return layer;
    }

private:
    Config mConfig;
    std::unique_ptr<RenderManager> mRoot;
};

struct Shown {
    AVSource* source;
    RenderAVLayer* layer;
};

class SourcePlayback {
public:
    explicit SourcePlayback(uint32_t seed)
        : mRandom(seed), mPngBytes(kytest::fileBytes(fixture("palette.png"))) {}

    void addRandomSource() {
        const std::string key = "k" + std::to_string(mNextKey++);
        RenderManager* root = &mRoot.root();
        AVSource* source = nullptr;
        switch (pick(0, 9)) {
            case 0:
                source = new AVSource(key, root, fixture("clip320.mp4"), 0.0);
                break;
            case 1:
                source = new AVSource(key, root, fixture("cache_clip160.mp4"), 0.0);
                break;
            case 2:
                source = new AVSource(key, root, fixture("clip2997.mp4"), 50.0);
                break;
            case 3:
                source = new AVSource(key, root, fixture("cache1080_a.mp4"), 0.0);
                break;
            case 4:
                source = new AVSource(key, root, fixture("picture.gif"), 0.0);
                break;
            case 5:
                source = new AVSource(key, root, fixture("two_tone.png"), 0.0);
                break;
            case 6:
                source = new AVSource(key, root, fixture("cache_still1080.png"), 0.0);
                break;
            case 7:
                source = new AVSource(key, root,
                                      std::vector<std::string>{fixture("two_tone.png"),
                                                               fixture("palette.png"), fixture("marker.jpg")},
                                      0.0);
                break;
            case 8:
                source = new AVSource(key, root, mPngBytes.data(), mPngBytes.size());
                break;
            default:
                source = new AVSource(key, root, mSequence, nullptr);
                break;
        }
        ASSERT_TRUE(source->isValid()) << source->filePath();
        const SourceData* record = mRoot.cache().recordOfKey(key);
        ASSERT_NE(record, nullptr) << source->filePath();
        mRecords.insert(record);
        mShown.push_back({source, mRoot.show(source)});
    }

    void removeRandomSource() {
        auto it = mShown.begin();
        std::advance(it, pick(0, static_cast<int>(mShown.size()) - 1));
        removeSource(it);
    }

    // One frame as the edit manager and the render root drive it.
    void playFrame() {
        if (pick(0, 19) == 0) mMode = pick(0, 6);
        static constexpr int kSteps[][2] = {{1, 1}, {2, 5}, {6, 30}};
        if (mMode < 6) {
            const int step = pick(kSteps[mMode % 3][0], kSteps[mMode % 3][1]);
            mFrame += mMode < 3 ? step : -step;
        } else {
            mFrame = pick(0, kTimelineFrames - 1);
        }
        // Play turns round at the ends of the timeline.
        if (mFrame < 0 || mFrame >= kTimelineFrames) {
            mFrame = std::clamp<int64_t>(mFrame, 0, kTimelineFrames - 1);
            mMode = mMode < 3 ? mMode + 3 : (mMode < 6 ? mMode - 3 : mMode);
        }
        SourceManager& cache = mRoot.cache();
        cache.setCurrentFrame(mFrame);
        cache.setPlayMode(mMode);
        cache.setPredictedFrame(mFrame + (mMode < 3 ? 1 : -1) * pick(0, 3));
        const TimeUnit time(mFrame, kFps);
        mRoot.root().setCurrentTime(time);
        for (const Shown& shown : mShown) {
            shown.source->prepareFrame(shown.layer, shown.layer->compToLayerTime(time), true);
            // Some frames are held on to, as a slow upload would.
            if (++mFetches % 11 != 0) continue;
            FrameRequestMap requests;
            shown.source->collectFrameRequests(shown.layer, shown.layer->compToLayerTime(time), requests);
            for (double seconds : requests[shown.source->key()]) {
                std::shared_ptr<KYPixelData> frame = cache.frameAt(shown.source->key(), seconds);
                ASSERT_NE(frame, nullptr) << shown.source->filePath() << " at " << seconds;
                ASSERT_TRUE(frame->isValid());
                mHandedOut.push_back(frame);
            }
        }
        cache.setCurrentFrame(mFrame + 1);
    }

    // Every source goes; no decoded frame outlives them, the cache and the
    // frames' last holders.
    void finish() {
        while (!mShown.empty()) removeSource(mShown.begin());
        SourceManager& cache = mRoot.cache();
        ASSERT_TRUE(cache.waitUntilIdle(30s)) << "the pool did not come to rest";
        EXPECT_EQ(cache.usage(), 0);
        EXPECT_GT(cache.poolDecodeCount(), 0) << "the layers' requests never reached the pool";
        EXPECT_GT(mRecords.size(), 3u);
        for (const SourceData* record : mRecords) {
            EXPECT_TRUE(record->mUsers.empty()) << record->firstPath();
            EXPECT_TRUE(record->mFrames.empty()) << record->firstPath();
            EXPECT_EQ(record->mPoolProvider, nullptr) << record->firstPath();
            EXPECT_EQ(record->mSyncProvider, nullptr) << record->firstPath();
        }
        mRoot.owner().reset();
        size_t alive = 0;
        for (const auto& frame : mHandedOut) alive += frame.expired() ? 0 : 1;
        EXPECT_EQ(alive, 0u) << "frames outlived the root and every caller";
        EXPECT_GT(mHandedOut.size(), 0u);
    }

    size_t sourceCount() const { return mShown.size(); }
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(mRandom); }

private:
    // The layer goes with its source, as when a clip leaves the timeline.
    void removeSource(std::list<Shown>::iterator it) {
        const std::string key = it->source->key();
        mRoot.root().removeLayer(it->layer);
        delete it->layer;
        mRoot.root().removeSource(key, true);
        EXPECT_EQ(mRoot.cache().recordOfKey(key), nullptr);
        mShown.erase(it);
    }

    std::mt19937 mRandom;
    CachedRoot mRoot;
    const std::vector<uint8_t> mPngBytes;
    const VideoSequenceData mSequence = blueThenGreen();
    std::list<Shown> mShown;
    std::set<const SourceData*> mRecords;
    std::vector<std::weak_ptr<KYPixelData>> mHandedOut;
    int64_t mFrame = 0;
    int32_t mMode = 0;
    int mNextKey = 0;
    uint64_t mFetches = 0;
};

}  // namespace

TEST(AVSourceCacheThreads, RandomSeeksAndPlayModesWhileSourcesComeAndGo) {
    SourcePlayback playback(20261231);
    for (int i = 0; i < 4; ++i) playback.addRandomSource();
    const int frames = kytest::playWhileSourcesComeAndGo(playback, kytest::stressSeconds(), [](int) {});
    if (::testing::Test::HasFatalFailure()) return;
    playback.finish();
    ::testing::Test::RecordProperty("frames", frames);
    EXPECT_GT(frames, 0);
}

TEST(AVSourceCacheThreads, DestroyingTheRootWhileAPoolThreadDecodesIsClean) {
    // Outlives the root, whose decoders tell it when they go.
    kytest::GateDelegate delegate;
    // Opens the gate whatever happens, so that no thread is left waiting.
    struct Opener {
        kytest::GateDelegate& gate;
        ~Opener() { gate.open(); }
    } opener{delegate};
    auto root = std::make_unique<CachedRoot>();
    auto* sequence = new AVSource("sequence", &root->root(), blueThenGreen(), &delegate);
    auto* video = new AVSource("video", &root->root(), fixture("cache1080_a.mp4"), 0.0);
    ASSERT_TRUE(sequence->isValid());
    ASSERT_TRUE(video->isValid());
    root->show(sequence);
    root->show(video);
    root->cache().setCurrentFrame(1);
    ASSERT_TRUE(delegate.waitForPoolEntry());

    std::atomic<bool> destroyed{false};
    std::thread destroyer([&] {
        root.reset();
        destroyed = true;
    });
    // The root waits for the decode under way before its sources go...
    std::this_thread::sleep_for(100ms);
    EXPECT_FALSE(destroyed.load());
    delegate.open();
    destroyer.join();
    // ...which ended after its frame; its decoder went before its source.
    EXPECT_TRUE(destroyed.load());
    EXPECT_GE(delegate.closed(), 1);
}
