// Playback in time: the user's short 1080p project (two video tracks, a
// text and a colour filter; LayeredProject) played for 10 s as the play
// button plays it, with the project model's sound (the paced stand-in for
// a device on a machine without one), on an idle machine, under the
// benchmark's background threads (KY_BENCH_BACKGROUND_THREADS, a quarter of
// the cores unless set), and with every core but one kept busy. Rows:
// - timeline_per_wall: the project's time played over the wall time;
// - largest_distance_frames: the largest distance between a frame as it was
//   painted and the sound's position then, in frames;
// - drawn and skipped: the frames the play ticks drew, and those they passed
//   over because they could not be drawn in time;
// - the load average at the start and at the end.
// Aim: timeline_per_wall 0.98 or more and a distance of a frame at most
// under every load, no frame skipped on the idle machine.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <thread>

#include "bench/editor_bench/BenchProjects.h"
#include "bench/editor_bench/EditorBenchRows.h"
#include "bench/editor_bench/MachineLoad.h"
#include "bench/editor_bench/ShownPreview.h"
#include "tests/support/LogCapture.h"

namespace kybench {

namespace {

const QSize kPreviewSize(960, 540);
constexpr int kPlayMs = 10000;

enum class Load { Idle, Background, AllButOne };

int threadsOf(Load load) {
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    switch (load) {
        case Load::Idle:
            return 0;
        case Load::Background:
            return backgroundThreads();
        case Load::AllButOne:
            return std::max(0, cores - 1);
    }
    return 0;
}

void BM_PreviewPlaysLayered1080pInTime(benchmark::State& state, Load load) {
    // The engine's log lines stay out of the table.
    const kytest::LogCapture quiet;
    const LayeredProject project;
    ShownPreview preview([&](KYEdit::KYZUEditManager& manager) { return project.build(manager); },
                         kPreviewSize);
    if (!preview.error().empty()) return state.SkipWithError(preview.error().c_str());
    state.SetLabel(preview.glIntegration());
    for (auto _ : state) {
        preview.showFrameZero();
        const double loadBefore = loadAverage();
        const BackgroundLoad busy(threadsOf(load));
        const ShownPreview::SoundRun run = preview.playWithSound(kPlayMs);
        state.SetIterationTime(run.wallMs / 1e3);
        state.counters["timeline_per_wall"] = run.wallMs > 0 ? run.playedMs / run.wallMs : 0.0;
        state.counters["largest_distance_frames"] = run.largestDistanceFrames;
        state.counters["drawn"] = run.drawn;
        state.counters["skipped"] = run.skipped;
        reportLoad(state, busy, loadBefore);
    }
}

}  // namespace

void registerInTimePlayBenchmarks() {
    struct Row {
        const char* name;
        Load load;
    };
    for (const Row& row : {Row{"idle", Load::Idle}, Row{"background", Load::Background},
                           Row{"all_but_one", Load::AllButOne}}) {
        benchmark::RegisterBenchmark((std::string("BM_PreviewPlaysLayered1080pInTime/") + row.name).c_str(),
                                     BM_PreviewPlaysLayered1080pInTime, row.load)
            ->UseManualTime()
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    }
}

}  // namespace kybench
