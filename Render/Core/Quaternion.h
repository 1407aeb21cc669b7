#pragma once

#include <cmath>

#include "Render/Core/Vec3.h"

namespace KYVideoEngine::Core {

class EulerAngles;
class Mat4;

// A rotation quaternion (x, y, z, w); angles in radians unless said otherwise.
class Quaternion {
public:
    constexpr Quaternion() = default;
    constexpr Quaternion(float x, float y, float z) : mX(x), mY(y), mZ(z) {}
    constexpr Quaternion(float x, float y, float z, float w) : mX(x), mY(y), mZ(z), mW(w) {}
    // (axis * sin(angle / 2), cos(angle / 2)); the axis is taken as given.
    Quaternion(const Vec3& axis, float angle);
    // The shortest rotation taking the unit vector from to the unit vector to.
    Quaternion(const Vec3& from, const Vec3& to) { setFromUnitVectors(from, to); }

    constexpr float x() const { return mX; }
    constexpr float y() const { return mY; }
    constexpr float z() const { return mZ; }
    constexpr float w() const { return mW; }
    constexpr void setX(float x) { mX = x; }
    constexpr void setY(float y) { mY = y; }
    constexpr void setZ(float z) { mZ = z; }
    constexpr void setW(float w) { mW = w; }

    // Exact: a not-a-number component is never equal.
    constexpr bool operator==(const Quaternion& o) const {
        return mX == o.mX && mY == o.mY && mZ == o.mZ && mW == o.mW;
    }
    constexpr bool operator!=(const Quaternion& o) const { return !(*this == o); }

    // The first form keeps w.
    constexpr void set(float x, float y, float z) {
        mX = x;
        mY = y;
        mZ = z;
    }
    constexpr void set(float x, float y, float z, float w) {
        set(x, y, z);
        mW = w;
    }
    // As the axis-angle constructor, with a normalised copy of the axis.
    Quaternion& setFromAxisAngle(const Vec3& axis, float angle);
    // From the rotation in the upper 3x3 of m, which must hold no scale.
    Quaternion& setFromRotationMatrix(const Mat4& m);
    Quaternion& setFromUnitVectors(const Vec3& from, const Vec3& to);
    // By the angles' stored order; order 0 gives all zeros, an unknown order
    // leaves the quaternion unchanged.
    Quaternion& setFromEuler(const EulerAngles& e);
    constexpr void fromArray(const float* values, int offset) {
        set(values[offset], values[offset + 1], values[offset + 2], values[offset + 3]);
    }
    constexpr void toArray(float* values, int offset) const {
        values[offset] = mX;
        values[offset + 1] = mY;
        values[offset + 2] = mZ;
        values[offset + 3] = mW;
    }

    // The rotation angle, in degrees.
    float angle() const;
    // The rotation axis; (0, 0, 1) for a rotation too small to have one.
    Vec3 axis() const;

    constexpr Quaternion& conjugate() {
        set(-mX, -mY, -mZ);
        return *this;
    }
    Quaternion& inverse() { return conjugate().normalize(); }
    constexpr float dot(const Quaternion& q) const { return mX * q.mX + mY * q.mY + mZ * q.mZ + mW * q.mW; }
    constexpr float lengthSq() const { return dot(*this); }
    float length() const { return std::sqrt(lengthSq()); }
    // A zero quaternion becomes the identity.
    Quaternion& normalize();

    // this = this x q
    Quaternion& multiply(const Quaternion& q) { return multiplyQuaternions(*this, q); }
    // this = q x this
    Quaternion& premultiply(const Quaternion& q) { return multiplyQuaternions(q, *this); }
    // this = a x b (Hamilton product); a or b may be this.
    Quaternion& multiplyQuaternions(const Quaternion& a, const Quaternion& b);

    // Spherical interpolation toward target, along the shorter arc; the result
    // is not normalised.
    Quaternion& slerpTo(const Quaternion& target, float t);
    static Quaternion slerp(const Quaternion& a, const Quaternion& b, float t);

    // v rotated by this unit quaternion.
    Vec3 rotate(const Vec3& v) const;

private:
    float mX = 0.0f;
    float mY = 0.0f;
    float mZ = 0.0f;
    float mW = 1.0f;
};

}  // namespace KYVideoEngine::Core
