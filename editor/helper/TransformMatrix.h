#pragma once

#include <QMatrix>
#include <QPointF>

namespace KYZUVideoEngine::Cutbench {

// The placement matrix of the canvas editors and of a clip's mask: a point
// p maps to R(degrees) S(scale) (p - anchor) + position, so the picture is
// scaled about the anchor, turned by the angle (clockwise on the screen,
// where y points down) and placed with the anchor on the position.
QMatrix makeTransformMatrix(QPointF anchor, QPointF position, QPointF scale, double degrees);

// The mean length of the matrix's two axes, to four decimals.
float scaleFromMatrix(const QMatrix& matrix);

}  // namespace KYZUVideoEngine::Cutbench
