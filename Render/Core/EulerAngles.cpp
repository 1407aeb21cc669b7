#include "Render/Core/EulerAngles.h"

#include <cmath>

#include "Render/Core/Mat4.h"
#include "Render/Core/Quaternion.h"

namespace KYVideoEngine::Core {
namespace {

// Beyond this the middle angle is at +/-90 degrees (gimbal lock) and the first
// angle takes the whole rotation about the remaining free axis.
constexpr float kGimbalLimit = 0.999999f;

}  // namespace

EulerAngles& EulerAngles::setFromRotationMatrix(const Mat4& m, int32_t order) {
    if (order != kKeepOrder) mOrder = order;
    const float m00 = m.at(0, 0), m01 = m.at(0, 1), m02 = m.at(0, 2);
    const float m10 = m.at(1, 0), m11 = m.at(1, 1), m12 = m.at(1, 2);
    const float m20 = m.at(2, 0), m21 = m.at(2, 1), m22 = m.at(2, 2);
    switch (mOrder) {
        case kXYZ:
            mY = std::asin(clamp(m02, -1.0f, 1.0f));
            if (absf(m02) < kGimbalLimit) {
                mX = std::atan2(-m12, m22);
                mZ = std::atan2(-m01, m00);
            } else {
                mX = std::atan2(m21, m11);
                mZ = 0.0f;
            }
            break;
        case kYZX:
            mZ = std::asin(clamp(m10, -1.0f, 1.0f));
            if (absf(m10) < kGimbalLimit) {
                mX = std::atan2(-m12, m11);
                mY = std::atan2(-m20, m00);
            } else {
                mX = 0.0f;
                mY = std::atan2(m02, m22);
            }
            break;
        case kZXY:
            mX = std::asin(clamp(m21, -1.0f, 1.0f));
            if (absf(m21) < kGimbalLimit) {
                mY = std::atan2(-m20, m22);
                mZ = std::atan2(-m01, m11);
            } else {
                mY = 0.0f;
                mZ = std::atan2(m10, m00);
            }
            break;
        // The last three orders are the exact inverses of Quaternion::setFromEuler,
        // so that angles read from a rotation rebuild that rotation.
        case kXZY:
            mZ = std::asin(-clamp(m01, -1.0f, 1.0f));
            if (absf(m01) < kGimbalLimit) {
                mX = std::atan2(m21, m11);
                mY = std::atan2(m02, m00);
            } else {
                mX = std::atan2(-m12, m22);
                mY = 0.0f;
            }
            break;
        case kYXZ:
            mX = std::asin(-clamp(m12, -1.0f, 1.0f));
            if (absf(m12) < kGimbalLimit) {
                mY = std::atan2(m02, m22);
                mZ = std::atan2(m10, m11);
            } else {
                mY = std::atan2(-m20, m00);
                mZ = 0.0f;
            }
            break;
        case kZYX:
            mY = std::asin(-clamp(m20, -1.0f, 1.0f));
            if (absf(m20) < kGimbalLimit) {
                mX = std::atan2(m21, m22);
                mZ = std::atan2(m10, m00);
            } else {
                mX = 0.0f;
                mZ = std::atan2(-m01, m11);
            }
            break;
        default:
            break;
    }
    return *this;
}

EulerAngles& EulerAngles::setFromQuaternion(const Quaternion& q, int32_t order) {
    Mat4 m;
    m.setRotationFromQuaternion(q);
    return setFromRotationMatrix(m, order);
}

}  // namespace KYVideoEngine::Core
