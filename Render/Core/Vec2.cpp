/*
 * Measures, projects, turns and intersects float vectors. Methods that change the vector return it
 * for chaining, and rotation about a pivot is built from the one about the origin. Exactly zero
 * lengths are caught before a division, while the intersection test uses a tolerance.
 */
#include "Render/Core/Vec2.h"

namespace KYVideoEngine::Core {
namespace {

int signOf(float v) {
    return v > 0.0f ? 1 : (v < 0.0f ? -1 : 0);
}

}  // namespace

Vec2& Vec2::setLength(float len) {
    // A zero vector has no direction to scale, so +x is chosen; normalize() thus turns it into (1,
    // 0).
    if (isZero()) {
        mX = len;
        return *this;
    }
    return multiply(len / length());
}

Vec2 Vec2::project(const Vec2& axis) const {
    if (axis.isZero()) return {};
    // Dividing by the squared length lets the axis have any length: (3, 4) onto (2, 0) gives 6 / 4
    // = 1.5, hence (3, 0).
    return axis * (dot(axis) / axis.dot(axis));
}

float Vec2::distanceToLine(const Vec2& a, const Vec2& b) const {
    const Vec2 ab = b - a;
    const float len2 = ab.dot(ab);
    // A line through two equal points is that point, not a division by zero.
    const float t = len2 == 0.0f ? 0.0f : (*this - a).dot(ab) / len2;
    return distance(a + ab * t);
}

float Vec2::distanceAlongLine(const Vec2& a, const Vec2& b) const {
    const Vec2 ab = b - a;
    const float len2 = ab.dot(ab);
    const float t = len2 == 0.0f ? 0.0f : (*this - a).dot(ab) / len2;
    // The result has no sign, and t is not limited to 0..1: a foot behind a also gives a positive
    // distance.
    return a.distance(a + ab * t);
}

float Vec2::angle() const {
    if (isZero()) return 0.0f;
    return radToDeg(std::atan2(mY, mX));
}

Vec2& Vec2::setAngle(float degrees) {
    // Must be read before set() overwrites the components.
    const float len = length();
    const float r = degToRad(degrees);
    set(std::cos(r) * len, std::sin(r) * len);
    return *this;
}

float Vec2::angleTo(const Vec2& other) const {
    return radToDeg(std::atan2(cross(other), dot(other)));
}

Vec2& Vec2::rotate(float degrees) {
    if (degrees == 0.0f) return *this;
    const float r = degToRad(degrees);
    const float c = std::cos(r);
    const float s = std::sin(r);
    set(mX * c - mY * s, mX * s + mY * c);
    return *this;
}

Vec2& Vec2::rotate(float degrees, const Vec2& pivot) {
    // Leaving early also spares the vector the rounding of subtracting and adding the pivot.
    if (degrees == 0.0f) return *this;
    subtract(pivot);
    rotate(degrees);
    return add(pivot);
}

Vec2 Vec2::rotated(float degrees, const Vec2& pivot) const {
    return Vec2(*this).rotate(degrees, pivot);
}

bool Vec2::hasOppositeSigns(const Vec2& other) const {
    const int sx = signOf(mX), sy = signOf(mY);
    const int ox = signOf(other.mX), oy = signOf(other.mY);
    // Zero counts as a sign of its own. One differing axis is enough only if the other is zero in
    // both: (1, 0) and (-3, 0) pass, (1, 2) and (-3, 2) do not.
    if (sx != ox && sy != oy) return true;
    if (sx != ox && sy == 0 && oy == 0) return true;
    return sy != oy && sx == 0 && ox == 0;
}

int Vec2::intersectLines(const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& d, Vec2& out, double* ua,
                         double* ub) {
    const float denom = (d.mY - c.mY) * (b.mX - a.mX) - (d.mX - c.mX) * (b.mY - a.mY);
    const float numA = (d.mX - c.mX) * (a.mY - c.mY) - (d.mY - c.mY) * (a.mX - c.mX);
    const float numB = (b.mX - a.mX) * (a.mY - c.mY) - (b.mY - a.mY) * (a.mX - c.mX);
    // Tested before the parallel case, since coincident lines have a zero denom too. Both early
    // returns leave ua and ub unwritten.
    if (Core::isFuzzyZero(numA) && Core::isFuzzyZero(numB) && Core::isFuzzyZero(denom)) {
        out = (a + b) * 0.5f;
        return kCoincident;
    }
    if (Core::isFuzzyZero(denom)) {
        out.setZero();
        return kParallel;
    }
    // For (0, 0)-(4, 0) and (1, -1)-(1, 1), denom is 8, numA 2 and numB 4, so tA = 0.25, tB = 0.5
    // and the point is (1, 0).
    const float tA = numA / denom;
    const float tB = numB / denom;
    if (ua) *ua = tA;
    if (ub) *ub = tB;
    out = a + (b - a) * tA;
    // Parameters of exactly 0 or 1 count as on the segment; out is already set even when the point
    // lies outside.
    const bool outA = tA < 0.0f || tA > 1.0f;
    const bool outB = tB < 0.0f || tB > 1.0f;
    if (outA && outB) return kOutsideBoth;
    if (outA) return kOutsideFirst;
    if (outB) return kOutsideSecond;
    return kOnBothSegments;
}

}  // namespace KYVideoEngine::Core
