#pragma once

#include <cstdint>

#include "Render/Core/MathUtils.h"

namespace KYVideoEngine::Core {

class Mat4;
class Quaternion;

// Three rotation angles in radians and the order in which they apply.
class EulerAngles {
public:
    // Rotation orders. As a setter argument, kKeepOrder keeps the current
    // order; stored, it makes the quaternion conversion produce all zeros.
    enum Order : int32_t {
        kKeepOrder = 0,
        kXYZ = 1,
        kYZX = 2,
        kZXY = 3,
        kXZY = 4,
        kYXZ = 5,
        kZYX = 6,
    };

    constexpr EulerAngles() = default;
    constexpr EulerAngles(float x, float y, float z, int32_t order) : mX(x), mY(y), mZ(z), mOrder(order) {}

    constexpr float x() const { return mX; }
    constexpr float y() const { return mY; }
    constexpr float z() const { return mZ; }
    constexpr int32_t order() const { return mOrder; }

    // Angles within 1e-6, the order exact.
    constexpr bool operator==(const EulerAngles& o) const {
        return fuzzyEqual(mX, o.mX) && fuzzyEqual(mY, o.mY) && fuzzyEqual(mZ, o.mZ) && mOrder == o.mOrder;
    }
    constexpr bool operator!=(const EulerAngles& o) const { return !(*this == o); }

    constexpr void set(float x, float y, float z, int32_t order = kKeepOrder) {
        mX = x;
        mY = y;
        mZ = z;
        if (order != kKeepOrder) mOrder = order;
    }
    // Angles of the rotation in the upper 3x3 of m, which must hold no scale.
    // The order used is stored. The results rebuild the same rotation through
    // Quaternion::setFromEuler for all six orders.
    EulerAngles& setFromRotationMatrix(const Mat4& m, int32_t order = kKeepOrder);
    EulerAngles& setFromQuaternion(const Quaternion& q, int32_t order = kKeepOrder);

private:
    float mX = 0.0f;
    float mY = 0.0f;
    float mZ = 0.0f;
    int32_t mOrder = kXYZ;
};

}  // namespace KYVideoEngine::Core
