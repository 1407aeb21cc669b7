/*
 * Applies matrices and quaternions to a Vec3 in place and rescales it. The matrix code reads
 * column-major storage, so elements 12 to 14 are the translation. Apart from the column setter,
 * the methods return the vector itself so that steps can be chained.
 */
#include "Render/Core/Vec3.h"

#include "Render/Core/Mat4.h"
#include "Render/Core/Quaternion.h"

namespace KYVideoEngine::Core {

void Vec3::setFromMatrixColumn(const Mat4& m, int column) {
    setFromArray(m.data(), 4 * column);
}

Vec3& Vec3::setLength(float len) {
    if (isZero()) {
        mX = len;
        return *this;
    }
    return multiply(len / length());
}

Vec3& Vec3::applyMatrix(const Mat4& m) {
    const float x = mX, y = mY, z = mZ;
    set(m[0] * x + m[4] * y + m[8] * z + m[12], m[1] * x + m[5] * y + m[9] * z + m[13],
        m[2] * x + m[6] * y + m[10] * z + m[14]);
    return *this;
}

Vec3& Vec3::applyProjection(const Mat4& m) {
    const float x = mX, y = mY, z = mZ;
    // Taken before applyMatrix, which overwrites the components that w is computed from.
    const float invW = 1.0f / (m[3] * x + m[7] * y + m[11] * z + m[15]);
    applyMatrix(m);
    return multiply(invW);
}

Vec3& Vec3::transformDirection(const Mat4& m) {
    const float x = mX, y = mY, z = mZ;
    set(m[0] * x + m[4] * y + m[8] * z, m[1] * x + m[5] * y + m[9] * z, m[2] * x + m[6] * y + m[10] * z);
    // Normalising removes any scale the matrix brought in; leaving out elements 12 to 14 keeps the
    // translation from bending a direction.
    return normalize();
}

Vec3& Vec3::applyQuaternion(const Quaternion& q) {
    const float qx = q.x(), qy = q.y(), qz = q.z(), qw = q.w();
    // q * (v, 0)
    const float ix = qw * mX + qy * mZ - qz * mY;
    const float iy = qw * mY + qz * mX - qx * mZ;
    const float iz = qw * mZ + qx * mY - qy * mX;
    const float iw = -qx * mX - qy * mY - qz * mZ;
    // ... * conjugate(q), the imaginary part
    set(ix * qw + iw * -qx + iy * -qz - iz * -qy, iy * qw + iw * -qy + iz * -qx - ix * -qz,
        iz * qw + iw * -qz + ix * -qy - iy * -qx);
    return *this;
}

}  // namespace KYVideoEngine::Core
