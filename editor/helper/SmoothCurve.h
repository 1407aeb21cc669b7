#pragma once

#include <vector>

#include <QPainterPath>
#include <QPointF>
#include <QVector>

namespace KYZUVideoEngine::Cutbench {

// A smooth line through sample points, as the waveform view draws an audio
// outline: cubic Bezier segments through every point with continuous first
// and second derivatives at the inner points (a natural cubic spline). Any
// thread; no state.

// Fewer than two points give an empty path without a move.
QPainterPath smoothCurvePath(const QVector<QPointF>& points);

// Appends, for knots P0..Pn (n >= 1), the n first and n second control
// points of the segments; fewer than two knots append nothing.
void curveControlPoints(const QVector<QPointF>& knots, QVector<QPointF>& firstControls,
                        QVector<QPointF>& secondControls);

// Solves the tridiagonal system of the first control points (diagonal 2,
// then 4, last 3.5; 1 beside it) for the n right-hand sides.
std::vector<double> firstControlPoints(const std::vector<double>& rhs, int n);

}  // namespace KYZUVideoEngine::Cutbench
