#pragma once

#include <vector>

#include "Render/Core/Vec2.h"
#include "Render/Core/Vec3.h"

namespace KYVideoEngine::Core {

// Projective texture weights of a quad from the crossing of its diagonals.
// points: upper left, upper right, lower right, lower left (clockwise on
// screen, y down); coords: their texture coordinates, replaced in place by
// (s q, t q, q). With d1 = P2 - P0, d2 = P3 - P1 and the crossing at the
// fraction a of P0..P2 and b of P1..P3, q0 = 1 / (1 - a), q1 = 1 / (1 - b),
// q2 = 1 / a, q3 = 1 / b. Parallel diagonals, or a crossing outside either
// diagonal (a concave, self-crossing or degenerate quad), leave the
// coordinates as they are, so each triangle is then mapped affinely. Single
// precision throughout; a and b must lie strictly inside (0, 1).
void solveQuadProjection(const Vec2 points[4], Vec3 coords[4]);

// A four-cornered target for a picture: the corners in the order upper
// left, upper right, lower right, lower left, each with its homogeneous
// texture coordinate (s q, t q, q), t = 1 being the texture's top row.
struct CornerPinQuad {
    std::vector<Vec2> points;
    std::vector<Vec3> texCoords;

    CornerPinQuad() = default;
    // The whole texture onto the corners, then the projective solve.
    CornerPinQuad(const Vec2& lowerLeft, const Vec2& lowerRight, const Vec2& upperRight,
                  const Vec2& upperLeft);
    // Each corner with its own texture coordinate (s, t, 1), then the solve.
    CornerPinQuad(const Vec2& lowerLeft, const Vec3& lowerLeftCoord, const Vec2& lowerRight,
                  const Vec3& lowerRightCoord, const Vec2& upperRight, const Vec3& upperRightCoord,
                  const Vec2& upperLeft, const Vec3& upperLeftCoord);
};

}  // namespace KYVideoEngine::Core
