// A switch of the resource column to the media clip's setting panel (page
// 7): the panel brought to the front, its seven pages refreshed from the
// selected media clip of a real engine and the canvas editor chosen, then
// back to the library (page 15); beside the same two switches of a bare
// QStackedWidget between two empty widgets. Figures per switch to the panel
// and back, in milliseconds. The aim: under 16 ms.
#include <benchmark/benchmark.h>

#include <QStackedWidget>

#include "bench/panel_bench/BenchProject.h"
#include "bench/support/RatioReporter.h"
#include "editor/helper/TrackContentType.h"
#include "editor/library/EachGroupWidget.h"
#include "editor/timeline/TrackControllerManager.h"
#include "tests/support/LogCapture.h"

using namespace KYZUVideoEngine::Cutbench;

namespace {

void BM_MediaPanelSwitch(benchmark::State& state) {
    kytest::LogCapture quiet;
    // The time pointer inside the clip, so that the canvas editor is chosen.
    kybench::BenchProject project(TrackContentMedia);
    project.timeline()->setTimePointerX(80);
    if (!project.hasEngine()) {
        state.SkipWithError("no engine: the preview needs a display");
        return;
    }
    EachGroupWidget column;
    column.resize(700, 800);
    column.show();
    for (auto _ : state) {
        column.setCurrentPanel(7);
        column.setCurrentPanel(15);
    }
}

// The peer: the same two switches of a bare stack.
void BM_BareStackBackAndForth(benchmark::State& state) {
    QStackedWidget stack;
    auto* library = new QWidget;
    auto* other = new QWidget;
    stack.addWidget(library);
    stack.addWidget(other);
    stack.resize(550, 800);
    stack.show();
    for (auto _ : state) {
        stack.setCurrentWidget(other);
        stack.setCurrentWidget(library);
    }
}

BENCHMARK(BM_MediaPanelSwitch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareStackBackAndForth)->Unit(benchmark::kMillisecond);

const bool kRatiosRegistered = [] {
    kybench::RatioReporter::addRatio("media clip panel switch / bare stack switch", "BM_MediaPanelSwitch",
                                     "BM_BareStackBackAndForth");
    return true;
}();

}  // namespace
