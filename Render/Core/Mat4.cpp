#include "Render/Core/Mat4.h"

#include <cmath>

namespace KYVideoEngine::Core {

Mat4::Mat4(float a0, float a1, float a2, float a3, float a4, float a5, float a6, float a7, float a8, float a9,
           float a10, float a11, float a12, float a13, float a14, float a15, bool columnMajor)
    : mE{a0, a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, a14, a15} {
    if (!columnMajor) transpose();
}

Mat4::Mat4(const float* values, bool columnMajor) : mE{} {
    for (int i = 0; i < 16; ++i) mE[i] = values[i];
    if (!columnMajor) transpose();
}

Mat4::Mat4(const Vec4& v0, const Vec4& v1, const Vec4& v2, const Vec4& v3, bool rows) : mE{} {
    setColumn(0, v0);
    setColumn(1, v1);
    setColumn(2, v2);
    setColumn(3, v3);
    if (rows) transpose();
}

Mat4 Mat4::operator+(const Mat4& b) const {
    Mat4 out(false);
    for (int i = 0; i < 16; ++i) out.mE[i] = mE[i] + b.mE[i];
    return out;
}

Mat4 Mat4::operator-(const Mat4& b) const {
    Mat4 out(false);
    for (int i = 0; i < 16; ++i) out.mE[i] = mE[i] - b.mE[i];
    return out;
}

Mat4 Mat4::operator*(float s) const {
    Mat4 out(false);
    for (int i = 0; i < 16; ++i) out.mE[i] = mE[i] * s;
    return out;
}

Mat4& Mat4::operator+=(const Mat4& b) {
    return *this = *this + b;
}

Mat4& Mat4::operator-=(const Mat4& b) {
    return *this = *this - b;
}

Mat4 Mat4::operator*(const Mat4& other) const {
    Mat4 out(false);
    multiply(*this, other, out);
    return out;
}

Mat4& Mat4::operator*=(const Mat4& other) {
    multiply(*this, other, *this);
    return *this;
}

void Mat4::multiply(const Mat4& a, const Mat4& b, Mat4& out) {
    float r[16];
    for (int c = 0; c < 4; ++c) {
        for (int row = 0; row < 4; ++row) {
            r[4 * c + row] = a.mE[row] * b.mE[4 * c] + a.mE[4 + row] * b.mE[4 * c + 1] +
                             a.mE[8 + row] * b.mE[4 * c + 2] + a.mE[12 + row] * b.mE[4 * c + 3];
        }
    }
    for (int i = 0; i < 16; ++i) out.mE[i] = r[i];
}

Vec4 Mat4::transform(const Vec4& v) const {
    const float x = v.x(), y = v.y(), z = v.z(), w = v.w();
    return {mE[0] * x + mE[4] * y + mE[8] * z + mE[12] * w, mE[1] * x + mE[5] * y + mE[9] * z + mE[13] * w,
            mE[2] * x + mE[6] * y + mE[10] * z + mE[14] * w, mE[3] * x + mE[7] * y + mE[11] * z + mE[15] * w};
}

Vec3 Mat4::transformPoint(const Vec3& v) const {
    return Vec3(v).applyMatrix(*this);
}

Vec3 Mat4::transformDirection(const Vec3& v) const {
    const float x = v.x(), y = v.y(), z = v.z();
    return {mE[0] * x + mE[4] * y + mE[8] * z, mE[1] * x + mE[5] * y + mE[9] * z,
            mE[2] * x + mE[6] * y + mE[10] * z};
}

Vec3 Mat4::projectPoint(const Vec3& v) const {
    return Vec3(v).applyProjection(*this);
}

bool Mat4::fuzzyEquals(const Mat4& o, float tol) const {
    for (int i = 0; i < 16; ++i) {
        if (!(absf(mE[i] - o.mE[i]) <= tol)) return false;
    }
    return true;
}

Mat4& Mat4::setZero() {
    return *this = Mat4(false);
}

Mat4& Mat4::setIdentity() {
    return *this = Mat4(true);
}

Mat4& Mat4::set(float a0, float a1, float a2, float a3, float a4, float a5, float a6, float a7, float a8,
                float a9, float a10, float a11, float a12, float a13, float a14, float a15) {
    return *this = Mat4(a0, a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, a14, a15, false);
}

Mat4& Mat4::transpose() {
    for (int r = 0; r < 4; ++r) {
        for (int c = r + 1; c < 4; ++c) {
            const float t = mE[4 * c + r];
            mE[4 * c + r] = mE[4 * r + c];
            mE[4 * r + c] = t;
        }
    }
    return *this;
}

void Mat4::transposeInto(Mat4& out) const {
    out = *this;
    out.transpose();
}

Mat4& Mat4::setRow(int i, const Vec4& v) {
    mE[i] = v.x();
    mE[i + 4] = v.y();
    mE[i + 8] = v.z();
    mE[i + 12] = v.w();
    return *this;
}

Mat4& Mat4::setColumn(int i, const Vec4& v) {
    mE[4 * i] = v.x();
    mE[4 * i + 1] = v.y();
    mE[4 * i + 2] = v.z();
    mE[4 * i + 3] = v.w();
    return *this;
}

float Mat4::determinant() const {
    const float* m = mE;
    const float c0 = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
                     m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    const float c4 = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] -
                     m[8] * m[7] * m[14] - m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    const float c8 = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] +
                     m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
    const float c12 = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] -
                      m[8] * m[6] * m[13] - m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
    return m[0] * c0 + m[1] * c4 + m[2] * c8 + m[3] * c12;
}

bool Mat4::invert(const Mat4& src, Mat4& dst) {
    const float* m = src.mE;
    float inv[16];
    inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
             m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] -
             m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] +
             m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
    inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] -
              m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
    inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] -
             m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
    inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] +
             m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
    inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] -
             m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
    inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] +
              m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
    inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] +
             m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
    inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] -
             m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
    inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] +
              m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
    inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] -
              m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
    inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] -
             m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
    inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] +
             m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
    inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] -
              m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
    inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] +
              m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
    const float det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
    if (det == 0.0f) {
        dst.setIdentity();
        return false;
    }
    const float invDet = 1.0f / det;
    for (int i = 0; i < 16; ++i) dst.mE[i] = inv[i] * invDet;
    return true;
}

Mat4& Mat4::setFromAffine(const Affine& affine) {
    setIdentity();
    mE[0] = affine.a();
    mE[1] = affine.b();
    mE[4] = affine.c();
    mE[5] = affine.d();
    mE[12] = affine.tx();
    mE[13] = affine.ty();
    return *this;
}

Mat4& Mat4::setRotationFromQuaternion(const Quaternion& q) {
    const float x = q.x(), y = q.y(), z = q.z(), w = q.w();
    setIdentity();
    mE[0] = 1.0f - 2.0f * (y * y + z * z);
    mE[4] = 2.0f * (x * y - w * z);
    mE[8] = 2.0f * (x * z + w * y);
    mE[1] = 2.0f * (x * y + w * z);
    mE[5] = 1.0f - 2.0f * (x * x + z * z);
    mE[9] = 2.0f * (y * z - w * x);
    mE[2] = 2.0f * (x * z - w * y);
    mE[6] = 2.0f * (y * z + w * x);
    mE[10] = 1.0f - 2.0f * (x * x + y * y);
    return *this;
}

Mat4& Mat4::setToTranslation(float x, float y, float z) {
    setIdentity();
    return setTranslation(Vec3(x, y, z));
}

Mat4& Mat4::setTranslation(const Vec3& t) {
    mE[12] = t.x();
    mE[13] = t.y();
    mE[14] = t.z();
    return *this;
}

Mat4& Mat4::setToScale(float x, float y, float z) {
    setIdentity();
    mE[0] = x;
    mE[5] = y;
    mE[10] = z;
    return *this;
}

Mat4& Mat4::setToRotation(float angle, const Vec3& axis) {
    const Vec3 a = Vec3(axis).normalize();
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    const float t = 1.0f - c;
    const float x = a.x(), y = a.y(), z = a.z();
    setIdentity();
    mE[0] = c + t * x * x;
    mE[1] = t * x * y + z * s;
    mE[2] = t * x * z - y * s;
    mE[4] = t * x * y - z * s;
    mE[5] = c + t * y * y;
    mE[6] = t * y * z + x * s;
    mE[8] = t * x * z + y * s;
    mE[9] = t * y * z - x * s;
    mE[10] = c + t * z * z;
    return *this;
}

Mat4& Mat4::setToRotationX(float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    setIdentity();
    mE[5] = c;
    mE[6] = s;
    mE[9] = -s;
    mE[10] = c;
    return *this;
}

Mat4& Mat4::setToRotationY(float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    setIdentity();
    mE[0] = c;
    mE[2] = -s;
    mE[8] = s;
    mE[10] = c;
    return *this;
}

Mat4& Mat4::setToRotationZ(float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    setIdentity();
    mE[0] = c;
    mE[1] = s;
    mE[4] = -s;
    mE[5] = c;
    return *this;
}

Mat4& Mat4::translate(float x, float y, float z) {
    for (int r = 0; r < 4; ++r) mE[12 + r] += mE[r] * x + mE[4 + r] * y + mE[8 + r] * z;
    return *this;
}

Mat4& Mat4::scale(float x, float y, float z) {
    for (int r = 0; r < 4; ++r) {
        mE[r] *= x;
        mE[4 + r] *= y;
        mE[8 + r] *= z;
    }
    return *this;
}

Mat4& Mat4::rotate(float angle, const Vec3& axis) {
    return *this *= Mat4().setToRotation(angle, axis);
}

Mat4& Mat4::rotateX(float angle) {
    return *this *= Mat4().setToRotationX(angle);
}

Mat4& Mat4::rotateY(float angle) {
    return *this *= Mat4().setToRotationY(angle);
}

Mat4& Mat4::rotateZ(float angle) {
    return *this *= Mat4().setToRotationZ(angle);
}

float Mat4::maxScaleOnAxis() const {
    const float sx = mE[0] * mE[0] + mE[1] * mE[1] + mE[2] * mE[2];
    const float sy = mE[4] * mE[4] + mE[5] * mE[5] + mE[6] * mE[6];
    const float sz = mE[8] * mE[8] + mE[9] * mE[9] + mE[10] * mE[10];
    return std::sqrt(maxf(maxf(sx, sy), sz));
}

Mat4& Mat4::setToPerspective(float fovY, float aspect, float near, float far) {
    const float f = std::tan(fovY * 0.5f);
    setZero();
    mE[0] = 1.0f / f / aspect;
    mE[5] = 1.0f / f;
    mE[10] = (far + near) / (near - far);
    mE[11] = -1.0f;
    mE[14] = 2.0f * far * near / (near - far);
    return *this;
}

Mat4& Mat4::setToFrustum(float left, float right, float bottom, float top, float near, float far) {
    setIdentity();
    mE[0] = 2.0f * near / (right - left);
    mE[5] = 2.0f * near / (top - bottom);
    mE[8] = (right + left) / (right - left);
    mE[9] = (top + bottom) / (top - bottom);
    mE[10] = -(far + near) / (far - near);
    mE[11] = -1.0f;
    mE[14] = -2.0f * far * near / (far - near);
    mE[15] = 0.0f;
    return *this;
}

Mat4& Mat4::setToOrtho(float left, float right, float top, float bottom, float near, float far) {
    setZero();
    mE[0] = 2.0f / (right - left);
    mE[5] = 2.0f / (top - bottom);
    mE[10] = -2.0f / (far - near);
    mE[12] = -(right + left) / (right - left);
    mE[13] = -(top + bottom) / (top - bottom);
    mE[14] = -(far + near) / (far - near);
    mE[15] = 1.0f;
    return *this;
}

Mat4& Mat4::setToLookAt(const Vec3& eye, const Vec3& target, const Vec3& up) {
    const Vec3 z = (eye - target).normalize();
    const Vec3 x = up.cross(z).normalize();
    const Vec3 y = z.cross(x);
    mE[0] = x.x();
    mE[1] = x.y();
    mE[2] = x.z();
    mE[4] = y.x();
    mE[5] = y.y();
    mE[6] = y.z();
    mE[8] = z.x();
    mE[9] = z.y();
    mE[10] = z.z();
    return *this;
}

Mat4& Mat4::setToLookAt(float eyeX, float eyeY, float eyeZ, float targetX, float targetY, float targetZ,
                        float upX, float upY, float upZ) {
    return setToLookAt(Vec3(eyeX, eyeY, eyeZ), Vec3(targetX, targetY, targetZ), Vec3(upX, upY, upZ));
}

Mat4& Mat4::compose(const Vec3& position, const Quaternion& rotation, const Vec3& scale) {
    setRotationFromQuaternion(rotation);
    this->scale(scale);
    return setTranslation(position);
}

Mat4& Mat4::composeWithAnchor(const Vec3& anchor, const Vec3& position, const Quaternion& rotation,
                              const Vec3& scale) {
    const Vec3 k = anchor * scale;
    setRotationFromQuaternion(rotation);
    setTranslation(position);
    setTranslation(transformPoint(-k));
    const float factors[3] = {scale.x(), scale.y(), scale.z()};
    for (int c = 0; c < 3; ++c) {
        if (factors[c] == 1.0f) continue;
        for (int r = 0; r < 4; ++r) mE[4 * c + r] *= factors[c];
    }
    return *this;
}

void Mat4::decompose(const Mat4& m, Vec3& outPosition, Quaternion& outRotation, Vec3& outScale) {
    float sx = Vec3(m.mE[0], m.mE[1], m.mE[2]).length();
    float sy = Vec3(m.mE[4], m.mE[5], m.mE[6]).length();
    float sz = Vec3(m.mE[8], m.mE[9], m.mE[10]).length();
    // A mirror is carried by the x axis, so that the rest is a proper rotation.
    if (m.determinant() < 0.0f) sx = -sx;
    outPosition.set(m.mE[12], m.mE[13], m.mE[14]);
    if (sx == 0.0f) sx = epsilon();
    if (sy == 0.0f) sy = epsilon();
    if (sz == 0.0f) sz = epsilon();
    Mat4 rotation = m;
    rotation.scale(1.0f / sx, 1.0f / sy, 1.0f / sz);
    outRotation.setFromRotationMatrix(rotation);
    outScale.set(sx, sy, sz);
}

void Mat4::decomposeWithAnchor(const Mat4& m, const Vec3& anchor, Vec3& outPosition, Quaternion& outRotation,
                               Vec3& outScale) {
    decompose(m, outPosition, outRotation, outScale);
    outPosition += m.transformDirection(anchor);
}

Mat4 Mat4::topLeftToCenter(float width, float height) {
    return Mat4(1, 0, 0, -width * 0.5f, 0, -1, 0, height * 0.5f, 0, 0, -1, 0, 0, 0, 0, 1, false);
}

}  // namespace KYVideoEngine::Core
