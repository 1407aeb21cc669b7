#include "Render/Core/Quaternion.h"

#include "Render/Core/EulerAngles.h"
#include "Render/Core/Mat4.h"

namespace KYVideoEngine::Core {

Quaternion::Quaternion(const Vec3& axis, float angle) {
    const float s = std::sin(angle * 0.5f);
    set(axis.x() * s, axis.y() * s, axis.z() * s, std::cos(angle * 0.5f));
}

Quaternion& Quaternion::setFromAxisAngle(const Vec3& axis, float angle) {
    return *this = Quaternion(Vec3(axis).normalize(), angle);
}

Quaternion& Quaternion::setFromRotationMatrix(const Mat4& m) {
    const float m00 = m.at(0, 0), m01 = m.at(0, 1), m02 = m.at(0, 2);
    const float m10 = m.at(1, 0), m11 = m.at(1, 1), m12 = m.at(1, 2);
    const float m20 = m.at(2, 0), m21 = m.at(2, 1), m22 = m.at(2, 2);
    const float trace = m00 + m11 + m22;
    if (trace > 0.0f) {
        const float s = 0.5f / std::sqrt(trace + 1.0f);
        set((m21 - m12) * s, (m02 - m20) * s, (m10 - m01) * s, 0.25f / s);
    } else if (m00 > m11 && m00 > m22) {
        const float s = 2.0f * std::sqrt(1.0f + m00 - m11 - m22);
        set(0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s);
    } else if (m11 > m22) {
        const float s = 2.0f * std::sqrt(1.0f + m11 - m00 - m22);
        set((m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s);
    } else {
        const float s = 2.0f * std::sqrt(1.0f + m22 - m00 - m11);
        set((m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s);
    }
    return *this;
}

Quaternion& Quaternion::setFromUnitVectors(const Vec3& from, const Vec3& to) {
    float r = from.dot(to) + 1.0f;
    Vec3 axis;
    if (r < epsilon()) {
        // Opposite vectors: any axis perpendicular to from will do.
        r = 0.0f;
        if (absf(from.x()) > absf(from.z())) {
            axis.set(-from.y(), from.x(), 0.0f);
        } else {
            axis.set(0.0f, -from.z(), from.y());
        }
    } else {
        axis = from.cross(to);
    }
    set(axis.x(), axis.y(), axis.z(), r);
    return normalize();
}

Quaternion& Quaternion::setFromEuler(const EulerAngles& e) {
    const float c1 = std::cos(e.x() * 0.5f), c2 = std::cos(e.y() * 0.5f), c3 = std::cos(e.z() * 0.5f);
    const float s1 = std::sin(e.x() * 0.5f), s2 = std::sin(e.y() * 0.5f), s3 = std::sin(e.z() * 0.5f);
    const float x0 = s1 * c2 * c3, x1 = c1 * s2 * s3;
    const float y0 = c1 * s2 * c3, y1 = s1 * c2 * s3;
    const float z0 = c1 * c2 * s3, z1 = s1 * s2 * c3;
    const float w0 = c1 * c2 * c3, w1 = s1 * s2 * s3;
    switch (e.order()) {
        case EulerAngles::kKeepOrder:
            set(0.0f, 0.0f, 0.0f, 0.0f);
            break;
        case EulerAngles::kXYZ:
            set(x0 + x1, y0 - y1, z0 + z1, w0 - w1);
            break;
        case EulerAngles::kYZX:
            set(x0 + x1, y0 + y1, z0 - z1, w0 - w1);
            break;
        case EulerAngles::kZXY:
            set(x0 - x1, y0 + y1, z0 + z1, w0 - w1);
            break;
        case EulerAngles::kXZY:
            set(x0 - x1, y0 - y1, z0 + z1, w0 + w1);
            break;
        case EulerAngles::kYXZ:
            set(x0 + x1, y0 - y1, z0 - z1, w0 + w1);
            break;
        case EulerAngles::kZYX:
            set(x0 - x1, y0 + y1, z0 - z1, w0 + w1);
            break;
        default:
            break;
    }
    return *this;
}

float Quaternion::angle() const {
    // w is held to [-1, 1] so that rounding in a unit quaternion gives 0 or
    // 360 degrees rather than not-a-number.
    return radToDeg(2.0f * std::acos(clamp(mW, -1.0f, 1.0f)));
}

Vec3 Quaternion::axis() const {
    const float s2 = 1.0f - mW * mW;
    if (s2 < epsilon()) return {0.0f, 0.0f, 1.0f};
    const float inv = 1.0f / std::sqrt(s2);
    return {mX * inv, mY * inv, mZ * inv};
}

Quaternion& Quaternion::normalize() {
    const float len = length();
    if (len == 0.0f) {
        set(0.0f, 0.0f, 0.0f, 1.0f);
        return *this;
    }
    const float inv = 1.0f / len;
    set(mX * inv, mY * inv, mZ * inv, mW * inv);
    return *this;
}

Quaternion& Quaternion::multiplyQuaternions(const Quaternion& a, const Quaternion& b) {
    const float ax = a.mX, ay = a.mY, az = a.mZ, aw = a.mW;
    const float bx = b.mX, by = b.mY, bz = b.mZ, bw = b.mW;
    set(ax * bw + aw * bx + ay * bz - az * by, ay * bw + aw * by + az * bx - ax * bz,
        az * bw + aw * bz + ax * by - ay * bx, aw * bw - ax * bx - ay * by - az * bz);
    return *this;
}

Quaternion& Quaternion::slerpTo(const Quaternion& target, float t) {
    if (t == 0.0f) return *this;
    if (t == 1.0f) return *this = target;
    const Quaternion old = *this;
    float cosHalf = mW * target.mW + mX * target.mX + mY * target.mY + mZ * target.mZ;
    if (cosHalf < 0.0f) {
        // The shorter way goes toward -target, the same rotation.
        set(-target.mX, -target.mY, -target.mZ, -target.mW);
        cosHalf = -cosHalf;
    } else {
        *this = target;
    }
    if (static_cast<double>(cosHalf) >= 1.0) return *this = old;
    const float sinHalf = std::sqrt(1.0f - cosHalf * cosHalf);
    if (std::fabs(static_cast<double>(sinHalf)) < 0.001) {
        set(0.5f * (old.mX + mX), 0.5f * (old.mY + mY), 0.5f * (old.mZ + mZ), 0.5f * (old.mW + mW));
        return *this;
    }
    const float theta = std::atan2(sinHalf, cosHalf);
    const float ra = std::sin((1.0f - t) * theta) / sinHalf;
    const float rb = std::sin(t * theta) / sinHalf;
    set(old.mX * ra + mX * rb, old.mY * ra + mY * rb, old.mZ * ra + mZ * rb, old.mW * ra + mW * rb);
    return *this;
}

Quaternion Quaternion::slerp(const Quaternion& a, const Quaternion& b, float t) {
    if (a == b) return a;
    return Quaternion(a).slerpTo(b, t);
}

Vec3 Quaternion::rotate(const Vec3& v) const {
    const Vec3 u(mX, mY, mZ);
    const Vec3 uv = u.cross(v);
    return v + (uv * mW + u.cross(uv)) * 2.0f;
}

}  // namespace KYVideoEngine::Core
