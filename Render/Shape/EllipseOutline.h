#pragma once

namespace KYVideoEngine::Core {

// Handle length of a cubic quarter circle, as a share of the radius.
inline constexpr float kQuarterCircleHandle = 0.5522848f;

// Traces an ellipse with any pen that has moveTo(x, y) and the cubic
// bezierTo(c1x, c1y, c2x, c2y, x, y): four quarters from (cx - rx, cy), down
// the left edge (increasing y) first, back to the start. Closing is the
// caller's.
template <class Pen>
void traceEllipse(Pen& pen, float cx, float cy, float rx, float ry) {
    const float k = kQuarterCircleHandle;
    pen.moveTo(cx - rx, cy);
    pen.bezierTo(cx - rx, cy + ry * k, cx - rx * k, cy + ry, cx, cy + ry);
    pen.bezierTo(cx + rx * k, cy + ry, cx + rx, cy + ry * k, cx + rx, cy);
    pen.bezierTo(cx + rx, cy - ry * k, cx + rx * k, cy - ry, cx, cy - ry);
    pen.bezierTo(cx - rx * k, cy - ry, cx - rx, cy - ry * k, cx - rx, cy);
}

}  // namespace KYVideoEngine::Core
