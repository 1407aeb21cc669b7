// 1080p playback at 25 fps as the rendering thread sees it, with the
// decoded-frame cache on (300 MiB budget, three decoding threads ahead of the
// play position) and off (the source's own provider decodes on the rendering
// thread). Per frame: how long the rendering thread waits for its picture
// (p50, p95), the share of frames the cache already held once playback is
// under way (after the first 5 frames), the cache's peak usage against its
// budget, and the process's peak resident memory during the run.
//
// Two roads, each with the cache on and off:
// - Through a media source (BM_SourcePlayback*): a render root with one
//   layer that shows the clip from its start, as the edit manager and the
//   root drive it: the cache positioned at the frame, the source's
//   prepareFrame (cache lookup or decode, then the texture upload on Mesa's
//   software rasteriser through headless EGL), the cache moved to the next
//   frame. The cache learns what is needed from the root's own layers. The
//   wait is the time prepareFrame takes, upload included in both runs.
// - The cache alone (BM_Playback*): driven through its own interface by a
//   root whose one layer plays the clip; without the cache the rendering
//   thread seeks the provider and converts the frame to RGBA. The upload is
//   left out.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "Render/GL/OpenGLSuite.h"
#include "Render/Graph/RenderAVLayer.h"
#include "Render/Graph/RenderManager.h"
#include "Render/Media/AVSource.h"
#include "Render/Media/KYPixelData.h"
#include "Render/Media/SourceManager.h"
#include "Render/Media/SourceManagerHost.h"
#include "Render/Media/VideoSourceProvider.h"
#include "Render/Template/Config.h"
#include "bench/support/RatioReporter.h"
#include "bench/support/RawGLFrame.h"

using namespace KYVideoEngine::Core;
using Clock = std::chrono::steady_clock;

namespace {

const std::string kClip = std::string(KY_FIXTURE_DIR) + "/long_gop_1080p.mp4";
constexpr double kFps = 25.0;
constexpr int kFrames = 200;
constexpr int kWarmUpFrames = 5;
constexpr int64_t kBudget = 314572800;  // 300 MiB

// A root with one layer that plays the clip from frame 0.
class PlaybackRoot : public SourceManagerHost {
public:
    double frameRate() override { return kFps; }
    void collectSourceFrames(const TimeUnit& time, FrameRequests& requests) override {
        if (time.frame() >= 0 && time.frame() < kFrames) requests["clip"].push_back(time.frame() / kFps);
    }
    VideoSourceMetadata videoMetadata(const std::string& path) override {
        VideoSourceProvider provider(path, nullptr);
        return *provider.metadata();
    }
    VideoSourceMetadata gifMetadata(const std::string&) override { return VideoSourceMetadata(); }
    void* glContext() override { return nullptr; }
    RenderManager* renderContext() override { return nullptr; }
};

// The peak resident size of the process since the last reset, in MiB.
class PeakMemory {
public:
    static void reset() {
        std::ofstream clear("/proc/self/clear_refs");
        clear << "5";
    }
    static double mebibytes() {
        std::ifstream status("/proc/self/status");
        std::string line;
        while (std::getline(status, line)) {
            if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
        }
        return 0.0;
    }
};

double percentile(std::vector<double> values, double q) {
    std::sort(values.begin(), values.end());
    return values[static_cast<size_t>(q * (values.size() - 1) + 0.5)];
}

double millisSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void report(benchmark::State& state, const std::vector<double>& waits) {
    state.counters["wait_p50_ms"] = percentile(waits, 0.50);
    state.counters["wait_p95_ms"] = percentile(waits, 0.95);
    state.counters["peak_rss_MiB"] = PeakMemory::mebibytes();
}

// Samples the cache's usage on a thread of its own until it goes.
class UsageMonitor {
public:
    explicit UsageMonitor(const SourceManager* cache) : mCache(cache) {
        if (!mCache) return;
        mThread = std::thread([this] {
            while (mRunning.load()) {
                mPeak.store(std::max(mPeak.load(), mCache->usage()));
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        });
    }
    ~UsageMonitor() { stop(); }
    UsageMonitor(const UsageMonitor&) = delete;
    UsageMonitor& operator=(const UsageMonitor&) = delete;

    int64_t stop() {
        mRunning = false;
        if (mThread.joinable()) mThread.join();
        return mPeak.load();
    }

private:
    const SourceManager* mCache;
    std::atomic<bool> mRunning{true};
    std::atomic<int64_t> mPeak{0};
    std::thread mThread;
};

// The cache alone.
void BM_PlaybackCacheOn(benchmark::State& state) {
    for (auto _ : state) {
        PeakMemory::reset();
        SourceManager cache(kBudget);
        cache.start(std::make_unique<PlaybackRoot>());
        CacheSourceInfo clip;
        clip.mKey = "clip";
        clip.mSourceType = 1;
        clip.mPath = kClip;
        if (!cache.sourceData(clip)) {
            state.SkipWithError("fixture long_gop_1080p.mp4 missing");
            return;
        }
        UsageMonitor usage(&cache);

        std::vector<double> waits;
        int64_t steadyHits = 0;
        int64_t steadyFrames = 0;
        const Clock::time_point begin = Clock::now();
        for (int frame = 0; frame < kFrames; ++frame) {
            std::this_thread::sleep_until(
                begin + std::chrono::microseconds(static_cast<int64_t>(frame * 1e6 / kFps)));
            cache.setCurrentFrame(frame);
            cache.setPlayMode(0);
            cache.setPredictedFrame(frame);
            const int64_t hitsBefore = cache.hitCount();
            const Clock::time_point start = Clock::now();
            std::shared_ptr<KYPixelData> picture = cache.frameAt("clip", frame / kFps);
            waits.push_back(millisSince(start));
            benchmark::DoNotOptimize(picture);
            if (frame >= kWarmUpFrames) {
                ++steadyFrames;
                steadyHits += cache.hitCount() - hitsBefore;
            }
            picture.reset();
            cache.setCurrentFrame(frame + 1);
        }
        const int64_t peakUsage = usage.stop();
        report(state, waits);
        state.counters["hit_ratio"] = static_cast<double>(steadyHits) / static_cast<double>(steadyFrames);
        state.counters["peak_usage_MiB"] = static_cast<double>(peakUsage) / 1048576.0;
        state.counters["budget_MiB"] = static_cast<double>(cache.budget()) / 1048576.0;
    }
}

void BM_PlaybackCacheOff(benchmark::State& state) {
    for (auto _ : state) {
        PeakMemory::reset();
        VideoSourceProvider provider(kClip, nullptr);
        if (!provider.isValid()) {
            state.SkipWithError("fixture long_gop_1080p.mp4 missing");
            return;
        }
        std::vector<double> waits;
        const Clock::time_point begin = Clock::now();
        for (int frame = 0; frame < kFrames; ++frame) {
            std::this_thread::sleep_until(
                begin + std::chrono::microseconds(static_cast<int64_t>(frame * 1e6 / kFps)));
            const Clock::time_point start = Clock::now();
            provider.seekTo(nullptr, TimeUnit(frame / kFps, kFps));
            benchmark::DoNotOptimize(provider.reader()->convertedFrame());
            waits.push_back(millisSince(start));
        }
        report(state, waits);
    }
}

BENCHMARK(BM_PlaybackCacheOn)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlaybackCacheOff)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// The clip played through a media source of a render root, paced at 25 fps.
void playThroughSource(benchmark::State& state, bool cacheOn) {
    if (!kybench::ensureHeadlessContext()) {
        state.SkipWithError("no EGL context");
        return;
    }
    Config config(1920, 1080, kFps, kFrames, "root", 0);
    for (auto _ : state) {
        PeakMemory::reset();
        auto root = std::make_unique<RenderManager>(&config, false, -1, -1);
        root->renderSettings()->setSourceManagerEnabled(cacheOn);
        root->renderSettings()->setCacheBytes(kBudget);
        root->startSourceManager();
        SourceManager* cache = root->sourceManager();
        auto* source = new AVSource("clip", root.get(), kClip, 0.0);
        if (!source->isValid()) {
            state.SkipWithError("fixture long_gop_1080p.mp4 missing");
            return;
        }
        auto* layer = new RenderAVLayer(root.get());
        layer->setSource(source);
        layer->setDuration(TimeUnit(int64_t{kFrames}, kFps));
        root->addLayer(layer, false, LayerGroupType::Content);
        UsageMonitor usage(cache);

        std::vector<double> waits;
        int64_t steadyHits = 0;
        int64_t steadyFetches = 0;
        const Clock::time_point begin = Clock::now();
        for (int frame = 0; frame < kFrames; ++frame) {
            std::this_thread::sleep_until(
                begin + std::chrono::microseconds(static_cast<int64_t>(frame * 1e6 / kFps)));
            const TimeUnit time(int64_t{frame}, kFps);
            if (cache) {
                cache->setCurrentFrame(frame);
                cache->setPlayMode(0);
                cache->setPredictedFrame(frame);
            }
            root->setCurrentTime(time);
            const int64_t hitsBefore = cache ? cache->hitCount() : 0;
            const int64_t fetchesBefore = cache ? cache->hitCount() + cache->missCount() : 0;
            const Clock::time_point start = Clock::now();
            source->prepareFrame(layer, layer->compToLayerTime(time), true);
            openGLSuite()->glFinish();
            waits.push_back(millisSince(start));
            if (cache && frame >= kWarmUpFrames) {
                steadyHits += cache->hitCount() - hitsBefore;
                steadyFetches += cache->hitCount() + cache->missCount() - fetchesBefore;
            }
            if (cache) cache->setCurrentFrame(frame + 1);
        }
        const int64_t peakUsage = usage.stop();
        report(state, waits);
        if (cache) {
            state.counters["hit_ratio"] =
                steadyFetches > 0 ? static_cast<double>(steadyHits) / static_cast<double>(steadyFetches)
                                  : 0.0;
            state.counters["peak_usage_MiB"] = static_cast<double>(peakUsage) / 1048576.0;
            state.counters["budget_MiB"] = static_cast<double>(cache->budget()) / 1048576.0;
        }
        root.reset();
    }
}

void BM_SourcePlaybackCacheOn(benchmark::State& state) {
    playThroughSource(state, true);
}

void BM_SourcePlaybackCacheOff(benchmark::State& state) {
    playThroughSource(state, false);
}

BENCHMARK(BM_SourcePlaybackCacheOn)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SourcePlaybackCacheOff)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// Each playback pair reports the same three figures, cache on over cache off.
const bool kRatios = [] {
    struct Pair {
        const char* prefix;
        const char* on;
        const char* off;
    };
    struct Figure {
        const char* label;
        const char* counter;
    };
    const Pair pairs[] = {
        {"source: ", "BM_SourcePlaybackCacheOn/iterations:1/real_time",
         "BM_SourcePlaybackCacheOff/iterations:1/real_time"},
        {"", "BM_PlaybackCacheOn/iterations:1/real_time", "BM_PlaybackCacheOff/iterations:1/real_time"},
    };
    const Figure figures[] = {
        {"render-thread wait p50", "wait_p50_ms"},
        {"render-thread wait p95", "wait_p95_ms"},
        {"peak resident memory", "peak_rss_MiB"},
    };
    for (const Pair& pair : pairs) {
        for (const Figure& figure : figures) {
            kybench::RatioReporter::addRatio(std::string(pair.prefix) + figure.label + ", cache on / off",
                                             pair.on, pair.off, figure.counter);
        }
    }
    return true;
}();

}  // namespace

KY_BENCHMARK_MAIN()
