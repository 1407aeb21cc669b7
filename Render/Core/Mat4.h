#pragma once

#include "Render/Core/Affine.h"
#include "Render/Core/MathUtils.h"
#include "Render/Core/Quaternion.h"
#include "Render/Core/Vec3.h"
#include "Render/Core/Vec4.h"

namespace KYVideoEngine::Core {

// A 4x4 float matrix in column-major order: element 4 * column + row. Vectors
// are columns (M applied to v is M * v) and a x b applies b first. Angles are
// in radians.
class Mat4 {
public:
    constexpr Mat4() : Mat4(true) {}
    // The identity when true, all zero when false.
    constexpr explicit Mat4(bool identity) : mE{} {
        if (identity) mE[0] = mE[5] = mE[10] = mE[15] = 1.0f;
    }
    // columnMajor: the values are e[0..15]; otherwise they are given row by
    // row (a0..a3 is row 0).
    Mat4(float a0, float a1, float a2, float a3, float a4, float a5, float a6, float a7, float a8, float a9,
         float a10, float a11, float a12, float a13, float a14, float a15, bool columnMajor);
    Mat4(const float* values, bool columnMajor);
    // rows: the four vectors are the rows; otherwise they are the columns.
    Mat4(const Vec4& v0, const Vec4& v1, const Vec4& v2, const Vec4& v3, bool rows);

    constexpr float operator[](int i) const { return mE[i]; }
    constexpr float& operator[](int i) { return mE[i]; }
    // Row r, column c.
    constexpr float at(int r, int c) const { return mE[4 * c + r]; }
    float* data() { return mE; }
    const float* data() const { return mE; }

    Mat4 operator+(const Mat4& b) const;
    Mat4 operator-(const Mat4& b) const;
    Mat4 operator*(float s) const;
    Mat4& operator+=(const Mat4& b);
    Mat4& operator-=(const Mat4& b);
    void add(const Mat4& b, Mat4& out) const { out = *this + b; }
    void subtract(const Mat4& b, Mat4& out) const { out = *this - b; }

    // this x other
    Mat4 operator*(const Mat4& other) const;
    Mat4& operator*=(const Mat4& other);
    // out = a x b; out may be a or b.
    static void multiply(const Mat4& a, const Mat4& b, Mat4& out);

    Vec4 operator*(const Vec4& v) const { return transform(v); }
    Vec4 transform(const Vec4& v) const;
    // M * (v, 1), no division by w.
    Vec3 operator*(const Vec3& v) const { return transformPoint(v); }
    Vec3 transformPoint(const Vec3& v) const;
    // M * (v, 0).
    Vec3 transformDirection(const Vec3& v) const;
    // M * (v, 1) divided by its w.
    Vec3 projectPoint(const Vec3& v) const;

    // All sixteen within 1e-6, inclusive.
    bool operator==(const Mat4& o) const { return fuzzyEquals(o, epsilon()); }
    bool operator!=(const Mat4& o) const { return !(*this == o); }
    // All sixteen within tol, inclusive.
    bool fuzzyEquals(const Mat4& o, float tol) const;

    Mat4& setZero();
    Mat4& setIdentity();
    static Mat4 identity() { return Mat4(true); }
    // Values given row by row.
    Mat4& set(float a0, float a1, float a2, float a3, float a4, float a5, float a6, float a7, float a8,
              float a9, float a10, float a11, float a12, float a13, float a14, float a15);
    Mat4& transpose();
    void transposeInto(Mat4& out) const;
    // Row i is e[i], e[i + 4], e[i + 8], e[i + 12]; column i is e[4i .. 4i + 3].
    Vec4 row(int i) const { return {mE[i], mE[i + 4], mE[i + 8], mE[i + 12]}; }
    Vec4 column(int i) const { return {mE[4 * i], mE[4 * i + 1], mE[4 * i + 2], mE[4 * i + 3]}; }
    Mat4& setRow(int i, const Vec4& v);
    Mat4& setColumn(int i, const Vec4& v);

    float determinant() const;
    // dst = inverse of src and true; when the determinant is exactly 0, dst
    // becomes the identity and the result is false. dst may be src.
    static bool invert(const Mat4& src, Mat4& dst);

    Mat4& setFromAffine(const Affine& affine);
    Affine toAffine() const { return Affine(mE[0], mE[1], mE[4], mE[5], mE[12], mE[13]); }
    // The rotation of q, no translation.
    Mat4& setRotationFromQuaternion(const Quaternion& q);
    Mat4& setToTranslation(float x, float y, float z);
    Mat4& setToTranslation(const Vec3& t) { return setToTranslation(t.x(), t.y(), t.z()); }
    // Writes e[12..14] only.
    Mat4& setTranslation(const Vec3& t);
    Mat4& setToScale(float x, float y, float z);
    Mat4& setToScale(const Vec3& s) { return setToScale(s.x(), s.y(), s.z()); }
    // About a normalised copy of axis.
    Mat4& setToRotation(float angle, const Vec3& axis);
    Mat4& setToRotationX(float angle);
    Mat4& setToRotationY(float angle);
    Mat4& setToRotationZ(float angle);

    // this = this x translation / scale / rotation.
    Mat4& translate(float x, float y, float z);
    Mat4& translate(const Vec3& t) { return translate(t.x(), t.y(), t.z()); }
    Mat4& scale(float x, float y, float z);
    Mat4& scale(const Vec3& s) { return scale(s.x(), s.y(), s.z()); }
    Mat4& rotate(float angle, const Vec3& axis);
    Mat4& rotateX(float angle);
    Mat4& rotateY(float angle);
    Mat4& rotateZ(float angle);
    // The largest length of the x, y, z of columns 0, 1 and 2.
    float maxScaleOnAxis() const;

    Mat4& setToPerspective(float fovY, float aspect, float near, float far);
    Mat4& setToFrustum(float left, float right, float bottom, float top, float near, float far);
    // Note the order: the third argument is the upper bound. A target of w by
    // h pixels centred on the origin is (-w/2, w/2, h/2, -h/2, -1, 100).
    Mat4& setToOrtho(float left, float right, float top, float bottom, float near, float far);
    // Writes the upper 3x3 only; the translation and the bottom row stay.
    Mat4& setToLookAt(const Vec3& eye, const Vec3& target, const Vec3& up);
    Mat4& setToLookAt(float eyeX, float eyeY, float eyeZ, float targetX, float targetY, float targetZ,
                      float upX, float upY, float upZ);

    // M = T(position) * R * S.
    Mat4& compose(const Vec3& position, const Quaternion& rotation, const Vec3& scale);
    // The layer matrix: M = T(position) * R * S * T(-anchor).
    Mat4& composeWithAnchor(const Vec3& anchor, const Vec3& position, const Quaternion& rotation,
                            const Vec3& scale);
    // The inverse of compose. A mirrored matrix (negative determinant) gives a
    // negative x scale and a proper rotation; a zero axis gives a scale of 1e-6.
    static void decompose(const Mat4& m, Vec3& outPosition, Quaternion& outRotation, Vec3& outScale);
    // The inverse of composeWithAnchor for a known anchor.
    static void decomposeWithAnchor(const Mat4& m, const Vec3& anchor, Vec3& outPosition,
                                    Quaternion& outRotation, Vec3& outScale);

    // Maps top-left, y-down pixel coordinates of a width x height area to
    // centred, y-up ones: (x, y, z) -> (x - width/2, -y + height/2, -z).
    static Mat4 topLeftToCenter(float width, float height);

private:
    float mE[16];
};

}  // namespace KYVideoEngine::Core
