// 1080p playback at 25 fps as the rendering thread sees it, with the
// decoded-frame cache on (300 MiB budget, three decoding threads ahead of the
// play position) and off (the source's own provider decodes on the rendering
// thread). Per frame: how long the rendering thread waits for its picture
// (p50, p95), the share of frames the cache already held once playback is
// under way (after the first 5 frames), the cache's peak usage against its
// budget, and the process's peak resident memory during the run.
//
// The cache is driven through its own interface by a root whose one layer
// plays the clip from its start, as the render root positions it: the
// current frame before the frame is drawn, the next one after it. Without
// the cache the rendering thread seeks the provider and converts the frame
// to RGBA, the work its texture upload needs. The upload itself is the same
// in both runs and is left out.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "Render/Media/KYPixelData.h"
#include "Render/Media/SourceManager.h"
#include "Render/Media/SourceManagerHost.h"
#include "Render/Media/VideoSourceProvider.h"
#include "bench/support/RatioReporter.h"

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
        std::atomic<bool> playing{true};
        std::atomic<int64_t> peakUsage{0};
        std::thread monitor([&] {
            while (playing.load()) {
                peakUsage.store(std::max(peakUsage.load(), cache.usage()));
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        });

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
        playing = false;
        monitor.join();
        report(state, waits);
        state.counters["hit_ratio"] = static_cast<double>(steadyHits) / static_cast<double>(steadyFrames);
        state.counters["peak_usage_MiB"] = static_cast<double>(peakUsage.load()) / 1048576.0;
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

const bool kRatios = [] {
    kybench::RatioReporter::addRatio("render-thread wait p50, cache on / off",
                                     "BM_PlaybackCacheOn/iterations:1/real_time",
                                     "BM_PlaybackCacheOff/iterations:1/real_time", "wait_p50_ms");
    kybench::RatioReporter::addRatio("render-thread wait p95, cache on / off",
                                     "BM_PlaybackCacheOn/iterations:1/real_time",
                                     "BM_PlaybackCacheOff/iterations:1/real_time", "wait_p95_ms");
    kybench::RatioReporter::addRatio("peak resident memory, cache on / off",
                                     "BM_PlaybackCacheOn/iterations:1/real_time",
                                     "BM_PlaybackCacheOff/iterations:1/real_time", "peak_rss_MiB");
    return true;
}();

}  // namespace

KY_BENCHMARK_MAIN()
