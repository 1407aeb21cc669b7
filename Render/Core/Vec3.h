/*
 * Implements a three-component float vector whose small operations are inline, and constexpr where
 * no square root, floor or arc cosine is needed. Binary operators return new values; named methods
 * such as add and takeMin change the object and return it for chaining, and the compound operators
 * forward to them. Length, distance and angle all rest on dot, and normalize rests on setLength.
 * Mat4 and Quaternion are only declared here, so the transforms that read them are defined in the
 * source file.
 */
#pragma once

#include <cmath>

#include "Render/Core/MathUtils.h"
#include "Render/Core/Vec2.h"

namespace KYVideoEngine::Core {

class Mat4;
class Quaternion;

// Three floats x, y, z, stored contiguously (a Vec3 can be read from three
// consecutive floats).
class Vec3 {
public:
    constexpr Vec3() = default;
    constexpr explicit Vec3(float v) : mX(v), mY(v), mZ(v) {}
    constexpr Vec3(const Vec2& xy, float z) : mX(xy.x()), mY(xy.y()), mZ(z) {}
    constexpr Vec3(float x, float y, float z) : mX(x), mY(y), mZ(z) {}

    constexpr void set(float x, float y, float z) {
        mX = x;
        mY = y;
        mZ = z;
    }
    constexpr void set(const Vec2& xy, float z) { set(xy.x(), xy.y(), z); }
    constexpr void setZero() { set(0.0f, 0.0f, 0.0f); }
    // 0 sets x, 1 sets y, any other index sets z.
    constexpr void setComponent(int index, float value) {
        if (index == 0) {
            mX = value;
        } else if (index == 1) {
            mY = value;
        } else {
            mZ = value;
        }
    }
    // The index counts floats, so vector n of a packed array is at 3 * n. The caller guarantees a
    // non-null array with three floats from there.
    constexpr void setFromArray(const float* values, int index) {
        set(values[index], values[index + 1], values[index + 2]);
    }
    constexpr void toArray(float* values, int index) const {
        values[index] = mX;
        values[index + 1] = mY;
        values[index + 2] = mZ;
    }
    // The x, y, z of a column of a column-major matrix; column 3 is the translation.
    void setFromMatrixColumn(const Mat4& m, int column);
    void setFromTranslation(const Mat4& m) { setFromMatrixColumn(m, 3); }

    constexpr float x() const { return mX; }
    constexpr float y() const { return mY; }
    constexpr float z() const { return mZ; }
    constexpr void setX(float x) { mX = x; }
    constexpr void setY(float y) { mY = y; }
    constexpr void setZ(float z) { mZ = z; }
    float* data() { return &mX; }
    const float* data() const { return &mX; }

    // Each component within 1e-6, inclusive.
    constexpr bool operator==(const Vec3& other) const { return fuzzyEquals(other, epsilon()); }
    constexpr bool operator!=(const Vec3& other) const { return !(*this == other); }
    // Closeness is not transitive: with a tolerance of 0.5, x values 0 and 0.4 match, 0.4 and 0.8
    // match, but 0 and 0.8 do not. Equality inherits this, so it does not suit hashing or sorted
    // keys.
    constexpr bool fuzzyEquals(const Vec3& o, float tol) const {
        return absf(o.mX - mX) <= tol && absf(o.mY - mY) <= tol && absf(o.mZ - mZ) <= tol;
    }
    // Exact, unlike operator==: (1e-7, 0, 0) equals a zero vector there but is not zero here.
    // setLength relies on this to rescale tiny vectors instead of replacing them.
    constexpr bool isZero() const { return mX == 0.0f && mY == 0.0f && mZ == 0.0f; }
    // Index of the largest absolute component; ties go to the later axis.
    constexpr int dominantAxis() const {
        // (2, 2, 1) fails the first strict test and gives 1; (2, 1, 2) fails both and gives 2. A
        // zero vector therefore gives 2.
        const float ax = absf(mX), ay = absf(mY), az = absf(mZ);
        if (ax > ay && ax > az) return 0;
        if (ax <= ay && ay > az) return 1;
        return 2;
    }

    constexpr Vec3 operator-() const { return {-mX, -mY, -mZ}; }
    constexpr Vec3 operator+(const Vec3& o) const { return {mX + o.mX, mY + o.mY, mZ + o.mZ}; }
    constexpr Vec3 operator-(const Vec3& o) const { return {mX - o.mX, mY - o.mY, mZ - o.mZ}; }
    constexpr Vec3 operator*(const Vec3& o) const { return {mX * o.mX, mY * o.mY, mZ * o.mZ}; }
    constexpr Vec3 operator/(const Vec3& o) const { return {mX / o.mX, mY / o.mY, mZ / o.mZ}; }
    constexpr Vec3 operator+(float s) const { return {mX + s, mY + s, mZ + s}; }
    constexpr Vec3 operator-(float s) const { return {mX - s, mY - s, mZ - s}; }
    constexpr Vec3 operator*(float s) const { return {mX * s, mY * s, mZ * s}; }
    constexpr Vec3 operator/(float s) const { return {mX / s, mY / s, mZ / s}; }
    constexpr Vec3& operator+=(const Vec3& o) { return add(o); }
    constexpr Vec3& operator-=(const Vec3& o) { return subtract(o); }
    constexpr Vec3& operator*=(const Vec3& o) { return multiply(o); }
    constexpr Vec3& operator/=(const Vec3& o) { return divide(o); }
    constexpr Vec3& operator+=(float s) { return add(s); }
    constexpr Vec3& operator-=(float s) { return subtract(s); }
    constexpr Vec3& operator*=(float s) { return multiply(s); }
    constexpr Vec3& operator/=(float s) { return divide(s); }
    constexpr Vec3& add(const Vec3& o) { return *this = *this + o; }
    constexpr Vec3& subtract(const Vec3& o) { return *this = *this - o; }
    constexpr Vec3& multiply(const Vec3& o) { return *this = *this * o; }
    constexpr Vec3& divide(const Vec3& o) { return *this = *this / o; }
    constexpr Vec3& add(float s) { return *this = *this + s; }
    constexpr Vec3& subtract(float s) { return *this = *this - s; }
    constexpr Vec3& multiply(float s) { return *this = *this * s; }
    constexpr Vec3& divide(float s) { return *this = *this / s; }
    constexpr Vec3& negate() { return *this = -*this; }
    // Reciprocals per component, not a reversed direction; that is negate. (2, 4, 0.5) gives (0.5,
    // 0.25, 2).
    constexpr Vec3 inverse() const { return {1.0f / mX, 1.0f / mY, 1.0f / mZ}; }
    constexpr Vec3& invert() { return *this = inverse(); }

    // Keeps the smaller value on each axis, so (1, 5, 2) with (3, 0, 2) becomes (1, 0, 2). Feeding
    // points to takeMin on one vector and takeMax on another yields the corners of their bounding
    // box.
    constexpr Vec3& takeMin(const Vec3& o) {
        set(minf(mX, o.mX), minf(mY, o.mY), minf(mZ, o.mZ));
        return *this;
    }
    constexpr Vec3& takeMax(const Vec3& o) {
        set(maxf(mX, o.mX), maxf(mY, o.mY), maxf(mZ, o.mZ));
        return *this;
    }
    // Core:: is needed because this member hides the free function of the same name; lerp below is
    // in the same position.
    constexpr Vec3& clamp(const Vec3& lo, const Vec3& hi) {
        set(Core::clamp(mX, lo.mX, hi.mX), Core::clamp(mY, lo.mY, hi.mY), Core::clamp(mZ, lo.mZ, hi.mZ));
        return *this;
    }
    Vec3 floor() const { return {std::floor(mX), std::floor(mY), std::floor(mZ)}; }

    constexpr float dot(const Vec3& o) const { return mX * o.mX + mY * o.mY + mZ * o.mZ; }
    // Perpendicular to both operands; swapping them flips the sign. (1, 0, 0) with (0, 1, 0) gives
    // (0, 0, 1).
    constexpr Vec3 cross(const Vec3& o) const {
        return {mY * o.mZ - mZ * o.mY, mZ * o.mX - mX * o.mZ, mX * o.mY - mY * o.mX};
    }
    // Radians; the cosine is not clamped.
    float angleTo(const Vec3& o) const { return std::acos(dot(o) / (length() * o.length())); }
    float length() const { return std::sqrt(lengthSquared()); }
    constexpr float lengthSquared() const { return dot(*this); }
    float distance(const Vec3& o) const { return (*this - o).length(); }
    // Saves the square root; compare it with a squared limit, 9 for a distance of 3.
    constexpr float distanceSquared(const Vec3& o) const { return (*this - o).lengthSquared(); }
    // An exactly zero vector becomes (len, 0, 0).
    Vec3& setLength(float len);
    // A zero vector becomes (1, 0, 0) rather than NaN, so callers that must detect it test isZero
    // first.
    Vec3& normalize() { return setLength(1.0f); }

    constexpr Vec2 xy() const { return {mX, mY}; }
    static constexpr Vec3 lerp(const Vec3& a, const Vec3& b, float t) {
        return {Core::lerp(a.mX, b.mX, t), Core::lerp(a.mY, b.mY, t), Core::lerp(a.mZ, b.mZ, t)};
    }

    // M * (v, 1) without the division by w.
    Vec3& applyMatrix(const Mat4& m);
    // M * (v, 1) divided by its w.
    Vec3& applyProjection(const Mat4& m);
    // The upper-left 3x3 of M applied, then normalised.
    Vec3& transformDirection(const Mat4& m);
    // Rotation by a unit quaternion: q * (v, 0) * conjugate(q).
    Vec3& applyQuaternion(const Quaternion& q);

private:
    // Declaration order matters: data() exposes &mX as the start of three consecutive floats.
    float mX = 0.0f;
    float mY = 0.0f;
    float mZ = 0.0f;
};

}  // namespace KYVideoEngine::Core
