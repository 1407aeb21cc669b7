// The program's start to the first frame it shows, five first starts of the
// delivered build/editor/Reelwick (each in fresh folders), timed from the
// process start to the preview's log line "preview: first frame shown".
// Beside it, started the same way: this benchmark in its engine-alone mode,
// a process that makes a headless EGL context and an engine of an empty
// 1920x1080 project and draws its first frame. Aim: under 2 s.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "Render/Edit/KYZUEditManager.h"
#include "Render/Edit/KYZUOptions.h"
#include "Render/GL/OpenGLSuite.h"
#include "bench/editor_bench/EditorBenchRows.h"
#include "bench/editor_bench/FreshLaunch.h"
#include "bench/support/RatioReporter.h"
#include "bench/support/RawGLFrame.h"

namespace kybench {

namespace {

constexpr int kStarts = 5;
constexpr double kStartDeadlineSeconds = 30.0;
const char* const kProgramMark = "preview: first frame shown";
const char* const kEngineMark = "engine: first frame drawn";

std::string sSelf;

// kStarts first starts of the program; the median, fastest and slowest in
// milliseconds.
void timeStarts(benchmark::State& state, const std::vector<std::string>& argv, const char* mark) {
    for (auto _ : state) {
        std::vector<double> seconds;
        for (int start = 0; start < kStarts; ++start) {
            FreshLaunch program(argv);
            const double shown = program.secondsUntilLine(mark, kStartDeadlineSeconds);
            if (shown < 0) {
                state.SkipWithError(("no \"" + std::string(mark) + "\" from " + argv[0] +
                                     "; its last lines:\n" + program.lastLines())
                                        .c_str());
                return;
            }
            seconds.push_back(shown);
        }
        std::sort(seconds.begin(), seconds.end());
        const double median = seconds[seconds.size() / 2];
        state.SetIterationTime(median);
        state.counters["median_ms"] = median * 1e3;
        state.counters["min_ms"] = seconds.front() * 1e3;
        state.counters["max_ms"] = seconds.back() * 1e3;
    }
}

void BM_ProgramStartToFirstFrame(benchmark::State& state) {
    timeStarts(state, {KY_REELWICK}, kProgramMark);
}

void BM_EngineAloneFirstFrame(benchmark::State& state) {
    timeStarts(state, {sSelf, kEngineFirstFrameFlag}, kEngineMark);
}

}  // namespace

int engineFirstFrame() {
    if (!ensureHeadlessContext()) {
        std::fprintf(stderr, "no headless GL context\n");
        return 1;
    }
    const uint32_t target = makeRgbaTexture(1920, 1080);
    {
        // As the preview's engine handler makes it: sound on.
        KYEdit::KYZUOptions options(1920, 1080, 25);
        options.setEnableAudio(true);
        KYEdit::KYZUEditManager manager(options, false, target, -1);
        manager.draw();
        KYVideoEngine::Core::openGLSuite()->glFinish();
        std::fprintf(stderr, "%s\n", kEngineMark);
        std::fflush(stderr);
    }
    const unsigned int name = target;
    KYVideoEngine::Core::openGLSuite()->glDeleteTextures(1, &name);
    return 0;
}

void registerStartBenchmarks(const char* self) {
    // Absolute: the started processes run in folders of their own.
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    sSelf = error ? std::string(self) : exe.string();
    benchmark::RegisterBenchmark("BM_ProgramStartToFirstFrame", BM_ProgramStartToFirstFrame)
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_EngineAloneFirstFrame", BM_EngineAloneFirstFrame)
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    RatioReporter::addRatio("program start over the engine's first frame (median)",
                            "BM_ProgramStartToFirstFrame/iterations:1/manual_time",
                            "BM_EngineAloneFirstFrame/iterations:1/manual_time", "median_ms");
}

}  // namespace kybench
