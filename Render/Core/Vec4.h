/*
 * Implements a four-component float vector with the same split as Vec3: operators return new
 * values, named arithmetic methods change the object and return it. All four components are
 * treated alike, so w counts in lengths, dot products, scaling and normalisation. Equality goes
 * through isNear, a distance test, while isZero is exact and decides how setLength treats its
 * input. Only setLength and slerp are defined outside the class.
 */
#pragma once

#include <cmath>

#include "Render/Core/MathUtils.h"
#include "Render/Core/Vec3.h"

namespace KYVideoEngine::Core {

// Four floats x, y, z, w, stored contiguously.
class Vec4 {
public:
    constexpr Vec4() = default;
    constexpr Vec4(float x, float y, float z, float w) : mX(x), mY(y), mZ(z), mW(w) {}
    constexpr Vec4(const Vec3& xyz, float w) : mX(xyz.x()), mY(xyz.y()), mZ(xyz.z()), mW(w) {}

    constexpr void set(float x, float y, float z, float w) {
        mX = x;
        mY = y;
        mZ = z;
        mW = w;
    }
    constexpr void setZero() { set(0.0f, 0.0f, 0.0f, 0.0f); }

    constexpr float x() const { return mX; }
    constexpr float y() const { return mY; }
    constexpr float z() const { return mZ; }
    constexpr float w() const { return mW; }
    constexpr void setX(float x) { mX = x; }
    constexpr void setY(float y) { mY = y; }
    constexpr void setZ(float z) { mZ = z; }
    constexpr void setW(float w) { mW = w; }
    // Points at four consecutive floats and stays valid only as long as this object.
    float* data() { return &mX; }
    const float* data() const { return &mX; }
    // Drops w without dividing by it, so a homogeneous point must be divided first.
    constexpr Vec3 xyz() const { return {mX, mY, mZ}; }

    // A distance test, not a per-component one: the squared 4-D distance
    // strictly below 1e-12.
    constexpr bool operator==(const Vec4& other) const { return isNear(other, epsilon()); }
    constexpr bool operator!=(const Vec4& other) const { return !(*this == other); }
    // Strict, so a zero tolerance matches nothing, not even the same vector. A difference of (0.3,
    // 0.4, 0, 0) has squared length 0.25: a tolerance of 0.6 accepts it (0.36), 0.4 does not
    // (0.16).
    constexpr bool isNear(const Vec4& other, float tol) const {
        return tol * tol > (other - *this).lengthSquared();
    }
    constexpr bool isZero() const { return mX == 0.0f && mY == 0.0f && mZ == 0.0f && mW == 0.0f; }

    constexpr Vec4 operator-() const { return {-mX, -mY, -mZ, -mW}; }
    constexpr Vec4 operator+(const Vec4& o) const { return {mX + o.mX, mY + o.mY, mZ + o.mZ, mW + o.mW}; }
    constexpr Vec4 operator-(const Vec4& o) const { return {mX - o.mX, mY - o.mY, mZ - o.mZ, mW - o.mW}; }
    constexpr Vec4 operator*(const Vec4& o) const { return {mX * o.mX, mY * o.mY, mZ * o.mZ, mW * o.mW}; }
    constexpr Vec4 operator/(const Vec4& o) const { return {mX / o.mX, mY / o.mY, mZ / o.mZ, mW / o.mW}; }
    constexpr Vec4 operator+(float s) const { return {mX + s, mY + s, mZ + s, mW + s}; }
    constexpr Vec4 operator-(float s) const { return {mX - s, mY - s, mZ - s, mW - s}; }
    constexpr Vec4 operator*(float s) const { return {mX * s, mY * s, mZ * s, mW * s}; }
    constexpr Vec4 operator/(float s) const { return {mX / s, mY / s, mZ / s, mW / s}; }
    constexpr Vec4& operator+=(const Vec4& o) { return add(o); }
    constexpr Vec4& operator-=(const Vec4& o) { return subtract(o); }
    constexpr Vec4& operator*=(const Vec4& o) { return multiply(o); }
    constexpr Vec4& operator/=(const Vec4& o) { return divide(o); }
    constexpr Vec4& operator+=(float s) { return add(s); }
    constexpr Vec4& operator-=(float s) { return subtract(s); }
    constexpr Vec4& operator*=(float s) { return multiply(s); }
    constexpr Vec4& operator/=(float s) { return divide(s); }
    // Each named form computes a full temporary first, so a vector can be its own argument:
    // v.subtract(v) gives zero for finite components.
    constexpr Vec4& add(const Vec4& o) { return *this = (*this + o); }
    constexpr Vec4& subtract(const Vec4& o) { return *this = (*this - o); }
    constexpr Vec4& multiply(const Vec4& o) { return *this = (*this * o); }
    constexpr Vec4& divide(const Vec4& o) { return *this = (*this / o); }
    constexpr Vec4& add(float s) { return *this = (*this + s); }
    constexpr Vec4& subtract(float s) { return *this = (*this - s); }
    constexpr Vec4& multiply(float s) { return *this = (*this * s); }
    constexpr Vec4& divide(float s) { return *this = (*this / s); }
    // A zero component gives an infinity, so use it only on vectors without zeros when finite
    // results matter.
    constexpr Vec4 inverse() const { return {1.0f / mX, 1.0f / mY, 1.0f / mZ, 1.0f / mW}; }

    constexpr float dot(const Vec4& o) const { return mX * o.mX + mY * o.mY + mZ * o.mZ + mW * o.mW; }
    float length() const { return std::sqrt(lengthSquared()); }
    constexpr float lengthSquared() const { return dot(*this); }
    float distance(const Vec4& o) const { return (*this - o).length(); }
    // Needs no square root: (1, -2, 3, -4) gives 10.
    constexpr float manhattanLength() const { return absf(mX) + absf(mY) + absf(mZ) + absf(mW); }
    // An exactly zero vector becomes (len, 0, 0, 0).
    Vec4& setLength(float len);
    // w is scaled too: (0, 0, 3, 4) becomes (0, 0, 0.6, 0.8).
    Vec4& normalize() { return setLength(1.0f); }

    // Spherical interpolation along the shorter arc, normalised; t exactly 0
    // or 1 returns a or b unchanged.
    static Vec4 slerp(const Vec4& a, const Vec4& b, float t);

private:
    // data() hands out &mX, so these four stay in this order with nothing between them.
    float mX = 0.0f;
    float mY = 0.0f;
    float mZ = 0.0f;
    float mW = 0.0f;
};

}  // namespace KYVideoEngine::Core
