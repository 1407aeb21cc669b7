// Audio thumbnails: the time to a complete thumbnail of ten minutes of
// stereo AAC at 512 samples per level pair, read on the cache's "thumb
// cache" thread, for one file and for four files whose thumbnails share the
// thread; beside ffmpeg drawing the same file's waveform picture
// (showwavespic, 1920x200), which decodes it whole as well. Figures are
// seconds per file.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Render/Audio/AudioFFmpegReader.h"
#include "Render/Audio/AudioThumbnail.h"
#include "Render/Audio/AudioThumbnailCache.h"
#include "bench/support/PeerCommand.h"
#include "bench/support/RatioReporter.h"
#include "tests/support/TempDir.h"

using namespace KYVideoEngine::Audio;

namespace {

constexpr int kSamplesPerLevel = 512;
const std::string kFile = std::string(KY_FIXTURE_DIR) + "/thumb_bench_10min.m4a";

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_ThumbnailComplete(benchmark::State& state) {
    const int files = int(state.range(0));
    double seconds = 0.0;
    for (auto _ : state) {
        // A fresh cache each time, so that nothing comes from memory.
        AudioThumbnailCache cache(files);
        std::vector<std::unique_ptr<AudioThumbnail>> thumbnails;
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < files; ++i) {
            auto reader = std::make_unique<AudioFFmpegReader>(kFile.c_str());
            if (!reader->isValid()) {
                state.SkipWithError("project_bench fixture missing");
                return;
            }
            thumbnails.push_back(std::make_unique<AudioThumbnail>(kSamplesPerLevel, &cache));
            thumbnails.back()->attachReader(std::move(reader), i + 1);
        }
        for (auto& thumbnail : thumbnails) {
            while (!thumbnail->isComplete()) std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        const double elapsed = secondsSince(start);
        state.SetIterationTime(elapsed);
        seconds += elapsed;
        benchmark::DoNotOptimize(thumbnails.front()->peakLevel());
    }
    state.counters["s_per_file"] = seconds / double(state.iterations()) / files;
}
BENCHMARK(BM_ThumbnailComplete)
    ->Arg(1)
    ->Arg(4)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

void BM_FFmpegShowwavespic(benchmark::State& state) {
    const int files = int(state.range(0));
    if (!kybench::haveProgram("ffmpeg")) {
        state.SkipWithError("ffmpeg not installed");
        return;
    }
    kytest::TempDir dir;
    double seconds = 0.0;
    for (auto _ : state) {
        double elapsed = 0.0;
        for (int i = 0; i < files; ++i) {
            const double one = kybench::runPeerCommand(
                "ffmpeg -nostdin -v error -y -i '" + kFile +
                "' -filter_complex showwavespic=s=1920x200 -frames:v 1 '" + dir.file("wave.png") + "'");
            if (one < 0) {
                state.SkipWithError("ffmpeg failed");
                return;
            }
            elapsed += one;
        }
        state.SetIterationTime(elapsed);
        seconds += elapsed;
    }
    state.counters["s_per_file"] = seconds / double(state.iterations()) / files;
}
BENCHMARK(BM_FFmpegShowwavespic)
    ->Arg(1)
    ->Arg(4)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

[[maybe_unused]] const bool kRatios = [] {
    for (const char* files : {"1", "4"}) {
        kybench::RatioReporter::addRatio(
            std::string("thumbnail of 10 min at S=512, s per file, ") + files +
                " file(s) (engine / showwavespic)",
            std::string("BM_ThumbnailComplete/") + files + "/iterations:3/manual_time",
            std::string("BM_FFmpegShowwavespic/") + files + "/iterations:3/manual_time", "s_per_file");
    }
    return true;
}();

}  // namespace
