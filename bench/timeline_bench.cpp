// The timeline with 200 clips in 20 rows (media, audio, text and sticker
// rows in turn, ten clips of 4 s a row) over the preview's real engine (on
// a display: QT_QPA_PLATFORM=xcb under xvfb-run): a zoom change
// end to end (the ruler's new scale, every clip laid out again and the
// scene rectangle), and a full repaint of the 1600 x 400 tracks view into
// an image at each step of a horizontal scroll. Beside the repaint, the
// same view size and scroll steps over a bare QGraphicsScene of 200 plain
// rectangles at the clips' places, and the ratio. Aims: a repaint under
// 16 ms (one frame at 60 Hz), a zoom change under 50 ms.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QImage>
#include <QPainter>
#include <QScrollBar>

#include "bench/support/RatioReporter.h"
#include "bench/support/editor/EditorBench.h"
#include "editor/model/ProjectModel.h"
#include "editor/preview/GLVideoPlayer.h"
#include "editor/timeline/TrackControllerItem.h"
#include "editor/timeline/TrackControllerManager.h"
#include "editor/timeline/TrackControllerObject.h"
#include "editor/timeline/TrackControllerWidget.h"
#include "editor/timeline/TrackGraphicsView.h"
#include "editor/timeline/TrackItemData.h"
#include "editor/timeline/TrackPainterTimeLine.h"
#include "editor/timeline/TrackTimeLineView.h"
#include "tests/support/EffectPackages.h"
#include "tests/support/LogCapture.h"
#include "tests/support/editor/PlayerHarness.h"

using namespace KYZUVideoEngine::Cutbench;

namespace {

constexpr int kRows = 20;
constexpr int kClipsPerRow = 10;
constexpr int kClipFrames = 100;
constexpr int kGapFrames = 10;
constexpr int kViewWidth = 1600;
constexpr int kViewHeight = 400;
constexpr int kScrollSteps = 16;
const int kKinds[] = {1, 2, 3, 7};
// 50 pixels a second: the rows are 2200 pixels long.
constexpr int kLevel = 15;
constexpr qreal kPixelsPerFrame = 2.0;

QString fixture(const char* name) {
    return QString::fromUtf8(KY_FIXTURE_DIR) + "/" + name;
}

// A text clip needs no package; a sticker clip draws a generated one.
QString pathOf(int kind) {
    static kytest::EffectPackages packages;
    static const QString sticker = QString::fromStdString(packages.package(66));
    if (kind == 1) return fixture("clip_video_10s.mp4");
    if (kind == 2) return fixture("clip_tone_10s.wav");
    if (kind == 7) return sticker;
    return QString();
}

// The timeline panel with its clips, the engine's player registered.
struct Timeline {
    // The engine's log lines, kept out of the table.
    kytest::LogCapture quiet;
    GLVideoPlayer player;
    std::unique_ptr<TrackControllerWidget> panel;
    bool ready = false;

    Timeline() {
        if (!kytest::showPlayer(player)) return;
        ProjectModel::instance()->setPlayer(&player);
        player.reset();
        player.pause();
        kytest::redrawAndWait(player);
        if (!ProjectModel::instance()->editManager()) return;
        panel = std::make_unique<TrackControllerWidget>();
        panel->resize(200 + kViewWidth, 40 + kViewHeight);
        panel->show();
        panel->rulerView()->setZoomLevel(kLevel);
        fill();
        panel->onScaleChanged(kLevel);
        ready = tracks().viewport()->width() > 0;
    }
    ~Timeline() {
        panel.reset();
        ProjectModel::instance()->setPlayer(nullptr);
    }

    TrackControllerManager& timeline() { return *TrackControllerManager::instance(); }
    TrackGraphicsView& tracks() { return *panel->tracksView(); }

    // Each row is made by a drop below the last row, its clips by drops on
    // its body.
    void fill() {
        for (int row = 0; row < kRows; ++row) {
            const int kind = kKinds[row % 4];
            for (int i = 0; i < kClipsPerRow; ++i) {
                TrackItemData data;
                data.kind = kind;
                data.path = pathOf(kind);
                data.name = QStringLiteral("clip %1.%2").arg(row).arg(i);
                data.durationFrames = kClipFrames;
                data.x = timeline().frameToX(i * (kClipFrames + kGapFrames));
                data.width = timeline().frameToX(kClipFrames);
                auto* clip = new TrackControllerItem(data);
                const auto& rows = timeline().rowsOfType(kind);
                const int perKind = row / 4;
                QPoint at(data.x, 0);
                if (static_cast<int>(rows.size()) > perKind) {
                    const QRectF rect = rows[perKind]->rowRect();
                    at.setY(static_cast<int>(rect.y()) + rows[perKind]->height() / 2);
                } else if (!rows.empty()) {
                    at.setY(static_cast<int>(rows.back()->rowRect().bottom()) + 2);
                }
                timeline().placeItemAt(clip, at);
            }
        }
    }
};

// Made on first use; gone with the application (widgets and the player
// cannot outlive it).
Timeline& shared() {
    static std::unique_ptr<Timeline> made;
    if (!made) {
        made = std::make_unique<Timeline>();
        qAddPostRoutine([] { made.reset(); });
    }
    return *made;
}

// The scroll steps across the scene, back and forth; after each sweep the
// view shows the next third of the rows.
int scrollValue(QScrollBar& bar, int64_t step) {
    const int64_t phase = step % (2 * kScrollSteps);
    const int64_t position = phase < kScrollSteps ? phase : 2 * kScrollSteps - phase;
    return static_cast<int>(bar.maximum() * position / kScrollSteps);
}

int rowsValue(QScrollBar& bar, int64_t step) {
    return static_cast<int>(bar.maximum() * ((step / (2 * kScrollSteps)) % 3) / 2);
}

void BM_TimelineRepaint(benchmark::State& state) {
    Timeline& t = shared();
    if (!t.ready) {
        state.SkipWithError("no engine: the display gives the preview no GL context");
        return;
    }
    QWidget& viewport = *t.tracks().viewport();
    QImage image(viewport.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QScrollBar& bar = *t.tracks().horizontalScrollBar();
    QScrollBar& rows = *t.tracks().verticalScrollBar();
    int64_t step = 0;
    for (auto _ : state) {
        rows.setValue(rowsValue(rows, step));
        bar.setValue(scrollValue(bar, step++));
        viewport.render(&image);
    }
    state.counters["clips"] = static_cast<double>(t.timeline().itemMap().size());
    state.counters["view_w"] = viewport.width();
    state.counters["view_h"] = viewport.height();
    state.counters["scroll_px"] = bar.maximum();
    state.counters["rows_px"] = rows.maximum();
}

// The same view size and scroll steps over 200 plain rectangles.
void BM_BareSceneRepaint(benchmark::State& state) {
    QGraphicsScene scene;
    for (int row = 0; row < kRows; ++row) {
        for (int i = 0; i < kClipsPerRow; ++i) {
            const qreal x = kPixelsPerFrame * i * (kClipFrames + kGapFrames);
            scene.addRect(x, 50 + row * 45, kPixelsPerFrame * kClipFrames, 35, Qt::NoPen,
                          QColor(255, 236, 139));
        }
    }
    scene.setSceneRect(0, 0, kPixelsPerFrame * kClipsPerRow * (kClipFrames + kGapFrames) + 200,
                       50 + kRows * 60 + 100);
    QGraphicsView view(&scene);
    view.setFrameShape(QFrame::NoFrame);
    view.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    view.setRenderHint(QPainter::Antialiasing);
    view.resize(kViewWidth, kViewHeight);
    view.show();
    QImage image(view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    QScrollBar& bar = *view.horizontalScrollBar();
    QScrollBar& rows = *view.verticalScrollBar();
    int64_t step = 0;
    for (auto _ : state) {
        rows.setValue(rowsValue(rows, step));
        bar.setValue(scrollValue(bar, step++));
        view.viewport()->render(&image);
    }
}

// Between two neighbouring levels, as a wheel notch or the slider gives it.
void BM_TimelineZoomChange(benchmark::State& state) {
    Timeline& t = shared();
    if (!t.ready) {
        state.SkipWithError("no engine: the display gives the preview no GL context");
        return;
    }
    int level = kLevel;
    for (auto _ : state) {
        level = level == kLevel ? kLevel + 1 : kLevel;
        t.panel->rulerView()->setZoomLevel(level);
        t.panel->onScaleChanged(level);
    }
    state.counters["clips"] = static_cast<double>(t.timeline().itemMap().size());
}

const bool kRatios = [] {
    kybench::RatioReporter::addRatio("timeline repaint / bare scene repaint", "BM_TimelineRepaint",
                                     "BM_BareSceneRepaint");
    return true;
}();

}  // namespace

BENCHMARK(BM_TimelineRepaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareSceneRepaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TimelineZoomChange)->Unit(benchmark::kMillisecond);

KY_EDITOR_BENCHMARK_MAIN();
