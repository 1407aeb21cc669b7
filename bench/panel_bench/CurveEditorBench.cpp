// The speed curve editor on a 30-point curve: the point of the painted
// curve at the cursor line (one call per segment, the cursor in each
// segment's middle) and the curve's segments in speed units, beside a plain
// walk of the same painted segments by QPainterPath::pointAtPercent in
// steps of one pixel's share of the length (what the editor's walk costs
// without turning lengths into percentages). Figures per sweep of the 29
// segments, in microseconds.
#include <benchmark/benchmark.h>

#include <QList>
#include <QPainterPath>
#include <QPointF>

#include "bench/support/RatioReporter.h"
#include "editor/settings/BesselCurveSettingView.h"

using KYZUVideoEngine::Cutbench::BesselCurveSettingView;

namespace {

constexpr int kPoints = 30;

// Thirty points across the plot, 11 pixels apart, up and down.
QList<QPointF> thirtyPoints() {
    QList<QPointF> points;
    for (int i = 0; i < kPoints; ++i) {
        const double x = i == kPoints - 1 ? 330 : 8 + 11 * i;
        points << QPointF(x, i % 2 ? 40 + (i * 37) % 120 : 150 - (i * 23) % 100);
    }
    return points;
}

BesselCurveSettingView& curveView() {
    static BesselCurveSettingView* view = [] {
        auto* made = new BesselCurveSettingView;
        made->setControlPoints(thirtyPoints());
        return made;
    }();
    return *view;
}

// The middle x of each segment.
QList<int> cursors() {
    QList<int> xs;
    const QList<QPointF> points = curveView().controlPoints();
    for (int i = 0; i + 1 < points.size(); ++i)
        xs << static_cast<int>((points[i].x() + points[i + 1].x()) / 2);
    return xs;
}

void BM_CurvePointAtCursor(benchmark::State& state) {
    BesselCurveSettingView& view = curveView();
    const QList<int> xs = cursors();
    for (auto _ : state) {
        for (int x : xs) {
            view.setCursorX(x);
            benchmark::DoNotOptimize(view.curvePointAtCursor());
        }
    }
    state.counters["calls"] = xs.size();
}

// The cursor line alone moved to the same places: each move repaints the
// scene (curve, points, line), which the point lookup above pays too.
void BM_CursorMoves(benchmark::State& state) {
    BesselCurveSettingView& view = curveView();
    const QList<int> xs = cursors();
    for (auto _ : state) {
        for (int x : xs) view.setCursorX(x);
    }
}

void BM_CurveSegments(benchmark::State& state) {
    BesselCurveSettingView& view = curveView();
    for (auto _ : state) benchmark::DoNotOptimize(view.curveSegments());
}

// The peer: each painted segment walked by percentages of equal steps.
void BM_PointAtPercentWalk(benchmark::State& state) {
    const QList<QPointF> points = curveView().controlPoints();
    const QList<int> xs = cursors();
    QList<QPainterPath> segments;
    for (int i = 0; i + 1 < points.size(); ++i) {
        const QPointF p = points[i];
        const QPointF q = points[i + 1];
        const int middle = static_cast<int>((p.x() + q.x()) / 2);
        QPainterPath path(p);
        path.cubicTo(QPointF(middle, int(p.y())), QPointF(middle, int(q.y())), q);
        segments << path;
    }
    for (auto _ : state) {
        for (int i = 0; i < segments.size(); ++i) {
            const QPainterPath& path = segments[i];
            const qreal length = path.length();
            QPointF found(-1, -1);
            for (int step = 0; step < length; ++step) {
                const QPointF point = path.pointAtPercent(step / length);
                if (point.x() >= xs[i]) {
                    found = point;
                    break;
                }
            }
            benchmark::DoNotOptimize(found);
        }
    }
}

BENCHMARK(BM_CurvePointAtCursor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CursorMoves)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CurveSegments)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PointAtPercentWalk)->Unit(benchmark::kMicrosecond);

const bool kRatiosRegistered = [] {
    kybench::RatioReporter::addRatio("30-point curve: cursor point / percent walk", "BM_CurvePointAtCursor",
                                     "BM_PointAtPercentWalk");
    kybench::RatioReporter::addRatio("30-point curve: segments / percent walk", "BM_CurveSegments",
                                     "BM_PointAtPercentWalk");
    return true;
}();

}  // namespace
