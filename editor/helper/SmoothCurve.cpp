#include "editor/helper/SmoothCurve.h"

#include <algorithm>

namespace KYZUVideoEngine::Cutbench {

namespace {

// One coordinate of the right-hand side of the system.
template <typename Coordinate>
std::vector<double> rightHandSide(const QVector<QPointF>& p, int n, Coordinate coordinate) {
    std::vector<double> rhs(static_cast<size_t>(n));
    rhs[0] = coordinate(p[0]) + 2 * coordinate(p[1]);
    for (int i = 1; i < n - 1; ++i) rhs[size_t(i)] = 4 * coordinate(p[i]) + 2 * coordinate(p[i + 1]);
    rhs[size_t(n - 1)] = (8 * coordinate(p[n - 1]) + coordinate(p[n])) / 2.0;
    return rhs;
}

}  // namespace

QPainterPath smoothCurvePath(const QVector<QPointF>& points) {
    QPainterPath path;
    if (points.size() < 2) return path;
    QVector<QPointF> first;
    QVector<QPointF> second;
    curveControlPoints(points, first, second);
    path.moveTo(points[0]);
    for (int i = 0; i < first.size(); ++i) path.cubicTo(first[i], second[i], points[i + 1]);
    return path;
}

void curveControlPoints(const QVector<QPointF>& knots, QVector<QPointF>& firstControls,
                        QVector<QPointF>& secondControls) {
    const int n = knots.size() - 1;
    if (n < 1) return;
    const int firstStart = firstControls.size();
    const int secondStart = secondControls.size();
    firstControls.resize(firstStart + n);
    secondControls.resize(secondStart + n);
    QPointF* first = firstControls.data() + firstStart;
    QPointF* second = secondControls.data() + secondStart;
    if (n == 1) {
        first[0] = (2 * knots[0] + knots[1]) / 3;
        second[0] = 2 * first[0] - knots[0];
        return;
    }
    const std::vector<double> x =
        firstControlPoints(rightHandSide(knots, n, [](QPointF p) { return p.x(); }), n);
    const std::vector<double> y =
        firstControlPoints(rightHandSide(knots, n, [](QPointF p) { return p.y(); }), n);
    for (int i = 0; i < n; ++i) first[i] = QPointF(x[size_t(i)], y[size_t(i)]);
    for (int i = 0; i < n - 1; ++i) second[i] = 2 * knots[i + 1] - first[i + 1];
    second[n - 1] = (knots[n] + first[n - 1]) / 2;
}

std::vector<double> firstControlPoints(const std::vector<double>& rhs, int n) {
    n = std::clamp(n, 0, static_cast<int>(rhs.size()));
    std::vector<double> x(static_cast<size_t>(n));
    if (n == 0) return x;
    std::vector<double> tmp(static_cast<size_t>(n));
    double b = 2.0;
    x[0] = rhs[0] / b;
    for (int i = 1; i < n; ++i) {
        tmp[size_t(i)] = 1 / b;
        b = (i < n - 1 ? 4.0 : 3.5) - tmp[size_t(i)];
        x[size_t(i)] = (rhs[size_t(i)] - x[size_t(i - 1)]) / b;
    }
    for (int i = 1; i < n; ++i) x[size_t(n - i - 1)] -= tmp[size_t(n - i)] * x[size_t(n - i)];
    return x;
}

}  // namespace KYZUVideoEngine::Cutbench
