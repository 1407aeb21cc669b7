/*
 * Prepares texture coordinates so that a picture on a convex four-cornered shape looks like a
 * plane in perspective. Both constructors store the corners clockwise from the upper left and then
 * run the solve on them in place.
 */
#include "Render/Effects/CornerPinQuad.h"

namespace KYVideoEngine::Core {

void solveQuadProjection(const Vec2 points[4], Vec3 coords[4]) {
    const Vec2 d1 = points[2] - points[0];
    const Vec2 d2 = points[3] - points[1];
    const Vec2 w = points[0] - points[1];
    const float den = d1.x() * d2.y() - d1.y() * d2.x();
    if (den == 0.0f) return;
    const float b = (d1.x() * w.y() - d1.y() * w.x()) / den;
    // Written as a negated range so that a NaN is turned away too, along with 0 and 1, which would
    // divide by zero below.
    if (!(b > 0.0f && b < 1.0f)) return;
    const float a = (d2.x() * w.y() - d2.y() * w.x()) / den;
    if (!(a > 0.0f && a < 1.0f)) return;
    // For corners (1,0), (3,0), (4,3), (0,3) both fractions are 1/3: the short top edge gets
    // weights of 1.5 and the bottom edge, twice as long, gets 3.
    const float q[4] = {1.0f / (1.0f - a), 1.0f / (1.0f - b), 1.0f / a, 1.0f / b};
    for (int i = 0; i < 4; ++i) coords[i] = Vec3(coords[i].x() * q[i], coords[i].y() * q[i], q[i]);
}

CornerPinQuad::CornerPinQuad(const Vec2& lowerLeft, const Vec2& lowerRight, const Vec2& upperRight,
                             const Vec2& upperLeft)
    : CornerPinQuad(lowerLeft, Vec3(0, 0, 1), lowerRight, Vec3(1, 0, 1), upperRight, Vec3(1, 1, 1), upperLeft,
                    Vec3(0, 1, 1)) {}

CornerPinQuad::CornerPinQuad(const Vec2& lowerLeft, const Vec3& lowerLeftCoord, const Vec2& lowerRight,
                             const Vec3& lowerRightCoord, const Vec2& upperRight, const Vec3& upperRightCoord,
                             const Vec2& upperLeft, const Vec3& upperLeftCoord)
    : points{upperLeft, upperRight, lowerRight, lowerLeft},
      texCoords{upperLeftCoord, upperRightCoord, lowerRightCoord, lowerLeftCoord} {
    solveQuadProjection(points.data(), texCoords.data());
}

}  // namespace KYVideoEngine::Core
