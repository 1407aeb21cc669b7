#pragma once

#include <cmath>

#include "Render/Core/MathUtils.h"

namespace KYVideoEngine::Core {

// Two floats x, y, stored contiguously: an array of Vec2 is an array of float pairs.
// Angles are in degrees; a positive angle turns +x toward +y.
class Vec2 {
public:
    constexpr Vec2() = default;
    constexpr Vec2(float x, float y) : mX(x), mY(y) {}

    constexpr void set(float x, float y) {
        mX = x;
        mY = y;
    }
    constexpr void set(const Vec2& other) { *this = other; }
    constexpr void setZero() { set(0.0f, 0.0f); }
    // x = values[index], y = values[index + 1]; nothing when values is null.
    constexpr void setFromArray(const float* values, int index) {
        if (values) set(values[index], values[index + 1]);
    }

    constexpr float x() const { return mX; }
    constexpr float y() const { return mY; }
    constexpr void setX(float x) { mX = x; }
    constexpr void setY(float y) { mY = y; }
    float* data() { return &mX; }
    const float* data() const { return &mX; }

    // Each component within 1e-6, inclusive.
    constexpr bool operator==(const Vec2& other) const { return fuzzyEquals(other, epsilon()); }
    constexpr bool operator!=(const Vec2& other) const { return !(*this == other); }
    constexpr bool fuzzyEquals(const Vec2& other, float tol) const {
        return absf(other.mX - mX) <= tol && absf(other.mY - mY) <= tol;
    }
    // Squared distance strictly below tol^2.
    constexpr bool isNear(const Vec2& other, float tol) const {
        return isNear(mX, mY, other.mX, other.mY, tol);
    }
    static constexpr bool isNear(float ax, float ay, float bx, float by, float tol) {
        return tol * tol > (bx - ax) * (bx - ax) + (by - ay) * (by - ay);
    }
    // Each component strictly within defaultTolerance().
    constexpr bool isClose(const Vec2& other) const {
        return absf(other.mX - mX) < defaultTolerance() && absf(other.mY - mY) < defaultTolerance();
    }
    constexpr bool isZero() const { return mX == 0.0f && mY == 0.0f; }
    constexpr bool isFuzzyZero() const { return Core::isFuzzyZero(mX) && Core::isFuzzyZero(mY); }
    constexpr bool isNonZero() const { return !isFuzzyZero(); }
    bool isParallel(const Vec2& other) const {
        return absf(mX * other.mY - mY * other.mX) <=
               std::sqrt((mX * mX + mY * mY) * (other.mX * other.mX + other.mY * other.mY)) * epsilon();
    }

    constexpr Vec2 operator-() const { return {-mX, -mY}; }
    constexpr Vec2 operator+(const Vec2& o) const { return {mX + o.mX, mY + o.mY}; }
    constexpr Vec2 operator-(const Vec2& o) const { return {mX - o.mX, mY - o.mY}; }
    constexpr Vec2 operator*(const Vec2& o) const { return {mX * o.mX, mY * o.mY}; }
    constexpr Vec2 operator/(const Vec2& o) const { return {mX / o.mX, mY / o.mY}; }
    constexpr Vec2 operator+(float s) const { return {mX + s, mY + s}; }
    constexpr Vec2 operator-(float s) const { return {mX - s, mY - s}; }
    constexpr Vec2 operator*(float s) const { return {mX * s, mY * s}; }
    constexpr Vec2 operator/(float s) const { return {mX / s, mY / s}; }
    constexpr Vec2& operator+=(const Vec2& o) { return add(o); }
    constexpr Vec2& operator-=(const Vec2& o) { return subtract(o); }
    constexpr Vec2& operator*=(const Vec2& o) { return multiply(o); }
    constexpr Vec2& operator/=(const Vec2& o) { return divide(o); }
    constexpr Vec2& operator+=(float s) { return add(s); }
    constexpr Vec2& operator-=(float s) { return subtract(s); }
    constexpr Vec2& operator*=(float s) { return multiply(s); }
    constexpr Vec2& operator/=(float s) { return divide(s); }
    constexpr Vec2& add(const Vec2& o) { return *this = *this + o; }
    constexpr Vec2& subtract(const Vec2& o) { return *this = *this - o; }
    constexpr Vec2& multiply(const Vec2& o) { return *this = *this * o; }
    constexpr Vec2& divide(const Vec2& o) { return *this = *this / o; }
    constexpr Vec2& add(float s) { return *this = *this + s; }
    constexpr Vec2& subtract(float s) { return *this = *this - s; }
    constexpr Vec2& multiply(float s) { return *this = *this * s; }
    constexpr Vec2& divide(float s) { return *this = *this / s; }
    // Floating-point remainders, with the sign of the dividend.
    Vec2 operator%(const Vec2& o) const { return mod(o); }
    Vec2 mod(const Vec2& o) const { return {std::fmod(mX, o.mX), std::fmod(mY, o.mY)}; }

    constexpr Vec2 componentProduct(const Vec2& o) const { return *this * o; }
    constexpr Vec2& takeMin(const Vec2& o) {
        set(minf(mX, o.mX), minf(mY, o.mY));
        return *this;
    }
    constexpr Vec2& takeMax(const Vec2& o) {
        set(maxf(mX, o.mX), maxf(mY, o.mY));
        return *this;
    }
    constexpr Vec2& clamp(const Vec2& lo, const Vec2& hi) {
        set(Core::clamp(mX, lo.mX, hi.mX), Core::clamp(mY, lo.mY, hi.mY));
        return *this;
    }

    constexpr float dot(const Vec2& o) const { return mX * o.mX + mY * o.mY; }
    constexpr float cross(const Vec2& o) const { return mX * o.mY - mY * o.mX; }
    static constexpr float cross(float ax, float ay, float bx, float by) { return ax * by - bx * ay; }
    float length() const { return std::sqrt(lengthSquared()); }
    constexpr float lengthSquared() const { return mX * mX + mY * mY; }
    float distance(const Vec2& o) const { return (*this - o).length(); }
    constexpr float distanceSquared(const Vec2& o) const { return (*this - o).lengthSquared(); }
    // An exactly zero vector becomes (len, 0).
    Vec2& setLength(float len);
    Vec2& normalize() { return setLength(1.0f); }
    // The projection onto axis; an exactly zero axis gives (0, 0).
    Vec2 project(const Vec2& axis) const;
    // Distance to the infinite line through a and b (a point when a == b).
    float distanceToLine(const Vec2& a, const Vec2& b) const;
    // Distance from a to the foot of this point on the line through a and b.
    float distanceAlongLine(const Vec2& a, const Vec2& b) const;
    // Degrees in (-180, 180]; 0 for the exactly zero vector.
    float angle() const;
    // Keeps the length.
    Vec2& setAngle(float degrees);
    // Signed degrees from this toward other.
    float angleTo(const Vec2& other) const;
    // Rotations about the origin or a pivot; an angle of exactly 0 changes nothing.
    Vec2& rotate(float degrees);
    Vec2& rotate(float degrees, const Vec2& pivot);
    Vec2 rotated(float degrees, const Vec2& pivot) const;
    constexpr Vec2 perpendicular() const { return {-mY, mX}; }
    constexpr Vec2 perpendicularClockwise() const { return {mY, -mX}; }
    constexpr Vec2& rotate90() {
        set(-mY, mX);
        return *this;
    }
    // 1..4 counter-clockwise from +x, +y; a zero component counts as positive.
    constexpr int quadrant() const {
        if (mX >= 0.0f) return mY >= 0.0f ? 1 : 4;
        return mY >= 0.0f ? 2 : 3;
    }
    constexpr float slope() const { return mY / mX; }
    static constexpr Vec2 lerp(const Vec2& a, const Vec2& b, float t) {
        return {Core::lerp(a.mX, b.mX, t), Core::lerp(a.mY, b.mY, t)};
    }
    // From centred, y-up coordinates to top-left, y-down ones inside size, and back.
    constexpr Vec2 toTopLeft(const Vec2& size) const { return {mX + size.mX * 0.5f, size.mY * 0.5f - mY}; }
    constexpr Vec2 toCentered(const Vec2& size) const { return {mX - size.mX * 0.5f, size.mY * 0.5f - mY}; }
    // Negates each component whose positivity differs from the other's.
    constexpr Vec2& matchSigns(const Vec2& other) {
        if ((mX > 0.0f) != (other.mX > 0.0f)) mX = -mX;
        if ((mY > 0.0f) != (other.mY > 0.0f)) mY = -mY;
        return *this;
    }
    bool hasOppositeSigns(const Vec2& other) const;
    // dot(this, a - b) > 0.
    constexpr bool pointsAlong(const Vec2& a, const Vec2& b) const {
        return mX * a.mX - mX * b.mX + mY * a.mY - mY * b.mY > 0.0f;
    }
    // Negates the vector (and returns true) when pointsAlong(a, b) equals away.
    constexpr bool orient(const Vec2& a, const Vec2& b, bool away) {
        if (pointsAlong(a, b) != away) return false;
        set(-mX, -mY);
        return true;
    }
    constexpr bool orientAway(const Vec2& a, const Vec2& b) { return orient(a, b, true); }
    static constexpr float orientation(const Vec2& a, const Vec2& b, const Vec2& c) {
        return (b.mX - a.mX) * (c.mY - a.mY) - (c.mX - a.mX) * (b.mY - a.mY);
    }
    static constexpr bool straddles(const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& d) {
        return (orientation(a, b, c) > 0.0f) != (orientation(a, b, d) > 0.0f);
    }

    // Results of intersectLines.
    enum Intersection : int {
        kParallel = 0,
        kOnBothSegments = 1,
        kCoincident = 2,
        kOutsideFirst = 3,
        kOutsideSecond = 4,
        kOutsideBoth = 5,
    };
    // Intersection of the lines a-b and c-d. out receives the point (the
    // midpoint of a and b for coincident lines, (0, 0) for parallel ones); ua
    // and ub, when given, the parameters along a-b and c-d.
    static int intersectLines(const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& d, Vec2& out,
                              double* ua = nullptr, double* ub = nullptr);

private:
    float mX = 0.0f;
    float mY = 0.0f;
};

}  // namespace KYVideoEngine::Core
