// Paced playback of a user's short 1080p project (two video tracks, a text
// and a colour filter; LayeredProject) at its 25 frames a second while the
// machine runs other work: besides whatever else runs, the benchmark keeps
// threads of its own computing (KY_BENCH_BACKGROUND_THREADS, a quarter of
// the cores unless set) and reports the load average (runnable threads over
// the last minute) at the start and at the end of the row.
// - The preview, a 960x540 widget on the display, playing 8 s: frames shown
//   a second, ticks dropped because a frame was still being drawn, and the
//   longest gap between two frames shown.
// - Beside it, under the same background load: the engine alone drawing the
//   same project frame after frame on a headless EGL context, the time a
//   frame costs the render thread at the least.
// - The engine alone without the load, on the project and on its parts (the
//   two clips, with the text, the filter on the clip below, the filter on
//   both without the text): the CPU time a frame of each.
// Aim: 25 frames a second and no dropped tick.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/editor_bench/BenchProjects.h"
#include "bench/editor_bench/EditorBenchRows.h"
#include "bench/editor_bench/EngineAlone.h"
#include "bench/editor_bench/MachineLoad.h"
#include "bench/editor_bench/ShownPreview.h"
#include "tests/support/LogCapture.h"
#include "tests/support/editor/PlayerHarness.h"

namespace kybench {

namespace {

const QSize kPreviewSize(960, 540);
constexpr int kPlayMs = 8000;
// Frames 1 to kFrames for the engine alone: as many as the play shows.
constexpr int kFrames = kPlayMs * kBenchRate / 1000;

void BM_PreviewPlaysLayered1080pLoaded(benchmark::State& state) {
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
        const BackgroundLoad load(backgroundThreads());
        const ShownPreview::PlayedRun run = preview.play(kPlayMs);
        state.SetIterationTime(run.ms / 1e3);
        state.counters["fps"] = run.fps;
        state.counters["dropped_ticks"] = run.droppedTicks;
        state.counters["longest_gap_ms"] = run.longestGapMs;
        reportLoad(state, load, loadBefore);
    }
}

void BM_EngineAloneLayered1080pLoaded(benchmark::State& state) {
    // The engine's log lines stay out of the table.
    const kytest::LogCapture quiet;
    const LayeredProject project;
    EngineAlone engine([&](KYEdit::KYZUEditManager& manager) { return project.build(manager); });
    if (!engine.ready()) return state.SkipWithError("no headless GL context, or the project's tracks");
    state.SetLabel("EGL, headless");
    for (auto _ : state) {
        const double loadBefore = loadAverage();
        const BackgroundLoad load(backgroundThreads());
        const double ms = engine.drawFrames(kFrames);
        if (ms < 0) return state.SkipWithError("the project ended before its last frame was drawn");
        state.SetIterationTime(ms / 1e3);
        state.counters["ms_per_frame"] = ms / kFrames;
        reportLoad(state, load, loadBefore);
    }
}

// The engine alone on the layered project and on its parts, without the
// background load: the CPU time a frame of each costs (every thread of the
// process, the software rasteriser's among them), so that what each part
// adds shows.
void BM_EngineAloneLayeredParts(benchmark::State& state, LayeredProject::Parts parts) {
    // The engine's log lines stay out of the table.
    const kytest::LogCapture quiet;
    const LayeredProject project;
    EngineAlone engine([&](KYEdit::KYZUEditManager& manager) { return project.build(manager, parts); });
    if (!engine.ready()) return state.SkipWithError("no headless GL context, or the project's tracks");
    state.SetLabel("EGL, headless");
    for (auto _ : state) {
        const double cpu = processCpuMs();
        const double ms = engine.drawFrames(kFrames);
        if (ms < 0) return state.SkipWithError("the project ended before its last frame was drawn");
        state.SetIterationTime(ms / 1e3);
        state.counters["ms_per_frame"] = ms / kFrames;
        // Frame 0 included: it is drawn on the same clock of CPU time.
        state.counters["cpu_ms_per_frame"] = (processCpuMs() - cpu) / (kFrames + 1);
    }
}

}  // namespace

void registerLoadedPlayBenchmarks() {
    struct Part {
        const char* name;
        LayeredProject::Parts parts;
    };
    for (const Part& part :
         {Part{"two_clips", {false, 0}}, Part{"two_clips_text", {true, 0}}, Part{"filter_on_one", {true, 1}},
          Part{"filter_on_both", {false, 2}}, Part{"whole", {true, 2}}}) {
        benchmark::RegisterBenchmark((std::string("BM_EngineAloneLayeredParts/") + part.name).c_str(),
                                     BM_EngineAloneLayeredParts, part.parts)
            ->UseManualTime()
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("BM_PreviewPlaysLayered1080pLoaded", BM_PreviewPlaysLayered1080pLoaded)
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_EngineAloneLayered1080pLoaded", BM_EngineAloneLayered1080pLoaded)
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
}

}  // namespace kybench
