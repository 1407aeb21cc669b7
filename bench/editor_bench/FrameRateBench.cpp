// The preview's frame rate on a one-track 1920x1080, 25 frames a second
// project of a generated H.264 clip, beside the engine's own draw of the
// same project and frames without any window.
// - The preview (a 960x540 widget on the display, the real engine on its
//   render thread) stepped frame after frame as fast as it shows them: each
//   play step is asked for once the widget has painted the one before, so
//   the rate is what drawing and painting reach when not held to the clock.
//   Counted, per frame: the wait from the step asked to the draw begun, the
//   render thread's draw (engine draw and GL finish), the delay from the
//   frame drawn to the widget's paint, the paint with the window's
//   composition and swap (until the event loop is back), and the CPU time
//   of all the process's threads (the software rasteriser's among them).
// - The engine on the preview's own render context: the render thread's
//   calls for each play step that draws, one frame after the other under
//   the render mutex, without a paint. Beside the engine alone it shows
//   what the preview's context (the window system's GL that the program
//   chose, named in the row's label) costs the draw.
// - The engine alone on a headless EGL context in a thread of its own, into
//   an offscreen 1920x1080 texture: the same calls, the same frames.
// - The preview playing at the project's 25 frames a second: frames shown
//   a second and ticks dropped because a frame was still being drawn.
// Aim: the stepped preview within 2 times the engine's time per frame.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/editor_bench/BenchProjects.h"
#include "bench/editor_bench/EditorBenchRows.h"
#include "bench/editor_bench/EngineAlone.h"
#include "bench/editor_bench/MachineLoad.h"
#include "bench/editor_bench/ShownPreview.h"
#include "bench/support/RatioReporter.h"
#include "tests/support/LogCapture.h"
#include "tests/support/editor/PlayerHarness.h"

namespace kybench {

namespace {

using Clock = std::chrono::steady_clock;

const QSize kPreviewSize(960, 540);
// Frames 1 to kFrames of the 12 s clip; frame 0 is drawn before the clock.
constexpr int kFrames = 150;
constexpr int kPlayMs = 6000;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void BM_PreviewStepped1080p(benchmark::State& state) {
    // The engine's log lines stay out of the table.
    const kytest::LogCapture quiet;
    ShownPreview preview(addOneClip, kPreviewSize);
    if (!preview.error().empty()) return state.SkipWithError(preview.error().c_str());
    state.SetLabel(preview.glIntegration());
    for (auto _ : state) {
        preview.showFrameZero();
        const double cpu = processCpuMs();
        const Clock::time_point start = Clock::now();
        if (!preview.stepFrames(kFrames)) return state.SkipWithError("the preview stalled");
        const double ms = msSince(start);
        state.SetIterationTime(ms / 1e3);
        state.counters["ms_per_frame"] = ms / kFrames;
        state.counters["cpu_ms_per_frame"] = (processCpuMs() - cpu) / kFrames;
        state.counters["draw_ms"] = preview.stages().drawMs();
        state.counters["ask_to_draw_ms"] = preview.stages().waitMs();
        state.counters["draw_to_paint_ms"] = preview.stages().paintDelayMs();
        state.counters["paint_show_ms"] = preview.stages().showMs();
    }
}

void BM_EngineOnPreviewContext1080p(benchmark::State& state) {
    // The engine's log lines stay out of the table.
    const kytest::LogCapture quiet;
    ShownPreview preview(addOneClip, kPreviewSize);
    if (!preview.error().empty()) return state.SkipWithError(preview.error().c_str());
    state.SetLabel(preview.glIntegration());
    for (auto _ : state) {
        preview.showFrameZero();
        const double cpu = processCpuMs();
        const double ms = preview.drawOnRenderContext(kFrames);
        state.SetIterationTime(ms / 1e3);
        state.counters["ms_per_frame"] = ms / kFrames;
        state.counters["cpu_ms_per_frame"] = (processCpuMs() - cpu) / kFrames;
    }
}

void BM_EngineAlone1080p(benchmark::State& state) {
    // The engine's log lines stay out of the table.
    const kytest::LogCapture quiet;
    EngineAlone engine(addOneClip);
    if (!engine.ready()) return state.SkipWithError("no headless GL context, or no track of the clip");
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

void BM_PreviewPlays1080p(benchmark::State& state) {
    // The engine's log lines stay out of the table.
    const kytest::LogCapture quiet;
    ShownPreview preview(addOneClip, kPreviewSize);
    if (!preview.error().empty()) return state.SkipWithError(preview.error().c_str());
    state.SetLabel(preview.glIntegration());
    for (auto _ : state) {
        preview.showFrameZero();
        const ShownPreview::PlayedRun run = preview.play(kPlayMs);
        state.SetIterationTime(run.ms / 1e3);
        state.counters["fps"] = run.fps;
        state.counters["dropped_ticks"] = run.droppedTicks;
    }
}

}  // namespace

void registerFrameRateBenchmarks() {
    struct Row {
        const char* name;
        void (*run)(benchmark::State&);
        int iterations;
    };
    for (const Row& row : {Row{"BM_PreviewStepped1080p", BM_PreviewStepped1080p, 3},
                           Row{"BM_EngineOnPreviewContext1080p", BM_EngineOnPreviewContext1080p, 3},
                           Row{"BM_EngineAlone1080p", BM_EngineAlone1080p, 3},
                           Row{"BM_PreviewPlays1080p", BM_PreviewPlays1080p, 1}}) {
        benchmark::RegisterBenchmark(row.name, row.run)
            ->UseManualTime()
            ->Iterations(row.iterations)
            ->Unit(benchmark::kMillisecond);
    }
    RatioReporter::addRatio("preview ms/frame over the engine's alone",
                            "BM_PreviewStepped1080p/iterations:3/manual_time",
                            "BM_EngineAlone1080p/iterations:3/manual_time", "ms_per_frame");
    RatioReporter::addRatio("engine ms/frame on the preview's context over alone",
                            "BM_EngineOnPreviewContext1080p/iterations:3/manual_time",
                            "BM_EngineAlone1080p/iterations:3/manual_time", "ms_per_frame");
    RatioReporter::addRatio("preview CPU ms/frame over the engine's alone",
                            "BM_PreviewStepped1080p/iterations:3/manual_time",
                            "BM_EngineAlone1080p/iterations:3/manual_time", "cpu_ms_per_frame");
}

}  // namespace kybench
