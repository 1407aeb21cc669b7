#pragma once

#include <QMatrix>
#include <QPoint>
#include <QPointF>
#include <QSize>

class QScrollBar;

namespace KYZUVideoEngine::Cutbench {

// The arithmetic of thumbnails, the canvas editor's rotate handle and the
// speed and transition panels. Any thread; no state.

// A matrix made of scale, rotation and translation, taken apart.
struct MatrixDecomposition {
    // Horizontal and vertical scale factors (single precision).
    QPointF scale{0.0, 0.0};
    // Whole degrees, 0 to 359.
    int rotation = 0;
    // The offset, truncated toward zero.
    QPoint translation{0, 0};
};

// The largest factor by which size fits inside box, and the smallest by
// which it covers box (single-precision quotients; a zero side of size
// makes its quotient infinite).
float fitScale(const QSize& size, const QSize& box);
float coverScale(const QSize& size, const QSize& box);

// The clockwise angle on screen (y growing downward), in degrees from 0 to
// below 360, from the ray vertex->from to the ray vertex->to. The degree
// conversion uses pi as 3.1415926, so a right angle reads 90.0000015; the
// rotate handle has always turned by that amount. A ray of length 0 gives 0.
double angleAtPoint(const QPoint& vertex, const QPoint& from, const QPoint& to);
// The distance of two points in single precision.
float pointDistance(const QPoint& a, const QPoint& b);

// Scale, rotation and translation of a matrix made of them. The angle is
// truncated to whole degrees and can come out one degree low. A quarter or
// three-quarter turn, a reflection or a flat matrix (for which the usual
// quotients are undefined) is read through the angle of its first row; a
// matrix with a value that is not finite gives the default-made value.
MatrixDecomposition decomposeMatrix(const QMatrix& matrix);

// The value printed with that many decimals and read back: 0.26 with one
// decimal gives the float nearest to 0.3.
float roundToDecimals(float value, int decimals);

// How far a view's content is scrolled past: the part of excess (the
// pixels by which the content outgrows the view) that the bar has moved by,
// its value out of its maximum. 0 when there is no excess or no bar range.
float scrolledPart(float excess, const QScrollBar& bar);

}  // namespace KYZUVideoEngine::Cutbench
