// The setting pages' cost on the GUI thread per step of a slider drag: a
// drag of 100 mouse moves across the sticker edit page's opacity slider and
// across a slider of the media clip's colour page, each move writing the
// clip's engine track (a real engine on the headless context) and asking
// for a redraw, beside the same drag over a bare QSlider. The redraws are
// counted where the panel host would ask the preview for them, the render
// itself (the preview's own thread) is left out. The aim: under 1 ms a step.
// Then the switch between clip containers through the resource column (its
// pages 8, 10 and 9 in turn, each refreshed and painted; aim under 16 ms a
// switch) beside a bare QStackedWidget switching between empty widgets.
#include <benchmark/benchmark.h>

#include <memory>

#include <QApplication>
#include <QMouseEvent>
#include <QSlider>
#include <QStackedWidget>
#include <QStyle>
#include <QTest>

#include "bench/panel_bench/BenchProject.h"
#include "bench/support/RatioReporter.h"
#include "bench/support/editor/EditorBench.h"
#include "editor/app/MainWidget.h"
#include "editor/app/MainWindow.h"
#include "editor/helper/TrackContentType.h"
#include "editor/library/EachGroupWidget.h"
#include "editor/model/ProjectModel.h"
#include "editor/settings/AssetColorSettingPanel.h"
#include "editor/settings/StickerEditSettingPanel.h"
#include "tests/support/LogCapture.h"
#include "tests/support/editor/QtMessages.h"

using namespace KYZUVideoEngine::Cutbench;

using kybench::BenchProject;

namespace {

constexpr int kSteps = 100;

// The handle's centre at the slider's value.
QPoint handleAt(QSlider& slider, int value) {
    const int length = slider.style()->pixelMetric(QStyle::PM_SliderLength, nullptr, &slider);
    const int span = slider.width() - length;
    const int x =
        QStyle::sliderPositionFromValue(slider.minimum(), slider.maximum(), value, span) + length / 2;
    return QPoint(x, slider.height() / 2);
}

// Presses the handle where it is, at one end, moves it to the other end in
// kSteps moves and lets go.
void drag(QSlider& slider) {
    const bool forward = slider.value() == slider.minimum();
    const QPoint from = handleAt(slider, slider.value());
    const QPoint to = handleAt(slider, forward ? slider.maximum() : slider.minimum());
    QTest::mousePress(&slider, Qt::LeftButton, Qt::NoModifier, from);
    for (int step = 1; step <= kSteps; ++step) {
        // QTest's own move carries no held button to a widget.
        const QPoint at = from + (to - from) * step / kSteps;
        QMouseEvent move(QEvent::MouseMove, at, slider.mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(&slider, &move);
    }
    QTest::mouseRelease(&slider, Qt::LeftButton, Qt::NoModifier, to);
}

// Drags the slider as long as the state runs, reporting the steps (each a
// value change) and, when a page is given, the redraws it asked for.
void runDrags(benchmark::State& state, QSlider& slider, ScrollSettingPanel* page) {
    int changes = 0;
    int redraws = 0;
    QObject::connect(&slider, &QAbstractSlider::valueChanged, [&changes] { ++changes; });
    if (page) {
        // What the host does on a change, the render left to the preview.
        QObject::connect(page, &ScrollSettingPanel::signal_ValueChangged, [&redraws] {
            ++redraws;
            ProjectModel::instance()->updateCanvasEditor();
        });
    }
    if (slider.value() != slider.maximum()) slider.setValue(slider.minimum());
    for (auto _ : state) drag(slider);
    const double drags = static_cast<double>(state.iterations());
    state.counters["value_changes_per_drag"] = changes / drags;
    state.counters["redraws_per_drag"] = redraws / drags;
    state.counters["us_per_step"] =
        benchmark::Counter(drags * kSteps, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

template <class Page>
void dragPageSlider(benchmark::State& state, int kind, int sliderIndex) {
    kytest::LogCapture quiet;
    BenchProject project(kind);
    if (!project.hasEngine()) return state.SkipWithError("no engine: the preview needs a display");
    Page page;
    page.resize(600, 900);
    page.show();
    page.updateParamToModel();
    QSlider* slider = page.template findChildren<QSlider*>().at(sliderIndex);
    runDrags(state, *slider, &page);
}

void BM_StickerOpacityDrag(benchmark::State& state) {
    dragPageSlider<StickerEditSettingPanel>(state, TrackContentSticker, 2);
}

void BM_ColourPageDrag(benchmark::State& state) {
    dragPageSlider<AssetColorSettingPanel>(state, TrackContentMedia, 0);
}

// The same gesture over a slider that nothing listens to, as wide as the
// pages' sliders.
void BM_BareSliderDrag(benchmark::State& state) {
    QSlider slider(Qt::Horizontal);
    slider.setRange(0, 100);
    StickerEditSettingPanel widthOf;
    widthOf.resize(600, 900);
    widthOf.show();
    slider.resize(widthOf.findChildren<QSlider*>().at(2)->size());
    slider.show();
    runDrags(state, slider, nullptr);
}

// Shows each page in turn and paints the column; reports the time per
// switch.
template <class Show>
void runSwitches(benchmark::State& state, QWidget& column, int pages, Show show) {
    if (column.isWindow()) column.resize(700, 900);
    column.window()->show();
    QApplication::processEvents();
    for (auto _ : state) {
        for (int page = 0; page < pages; ++page) {
            show(page);
            column.repaint();
        }
    }
    state.counters["ms_per_switch"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * pages,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The host's pages 8, 10 and 9 (sticker, text, audio), each refreshed, with
// a sticker clip selected.
void BM_ContainerSwitch(benchmark::State& state) {
    kytest::LogCapture quiet;
    // The kit's style sheets are read as the containers are built.
    kytest::QtMessages styleWarnings;
    BenchProject project(TrackContentSticker);
    if (!project.hasEngine()) return state.SkipWithError("no engine: the preview needs a display");
    project.window().resize(1400, 900);
    EachGroupWidget& host = *project.window().mainWidget()->resourceColumn();
    constexpr int kPages[] = {8, 10, 9};
    runSwitches(state, host, 3, [&host, &kPages](int page) { host.setCurrentPanel(kPages[page]); });
}

// The same number of switches between empty widgets of a bare stack.
void BM_BareStackSwitch(benchmark::State& state) {
    QStackedWidget stack;
    for (int index = 0; index < 3; ++index) stack.addWidget(new QWidget);
    runSwitches(state, stack, 3, [&stack](int page) { stack.setCurrentIndex(page); });
}

const bool kRatios = [] {
    kybench::RatioReporter::addRatio("sticker opacity drag / bare slider", "BM_StickerOpacityDrag",
                                     "BM_BareSliderDrag");
    kybench::RatioReporter::addRatio("colour page drag / bare slider", "BM_ColourPageDrag",
                                     "BM_BareSliderDrag");
    kybench::RatioReporter::addRatio("container switch / bare stack switch", "BM_ContainerSwitch",
                                     "BM_BareStackSwitch");
    return true;
}();

}  // namespace

BENCHMARK(BM_StickerOpacityDrag)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColourPageDrag)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareSliderDrag)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContainerSwitch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareStackSwitch)->Unit(benchmark::kMillisecond);
