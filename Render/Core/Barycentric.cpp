#include "Render/Core/Barycentric.h"

namespace KYVideoEngine::Core {
namespace {

float dotAll(const Vec2& a, const Vec2& b) {
    return a.dot(b);
}
float dotAll(const Vec3& a, const Vec3& b) {
    return a.dot(b);
}
float dotAll(const Vec4& a, const Vec4& b) {
    return a.dot(b);
}
float dotAll(const Color& a, const Color& b) {
    return a.r() * b.r() + a.g() * b.g() + a.b() * b.b() + a.a() * b.a();
}

template <typename T>
Vec3 weights(const T& a, const T& b, const T& c, const T& p) {
    const T u0 = b - c;
    const T u1 = a - c;
    const T u2 = p - c;
    const float d00 = dotAll(u0, u0);
    const float d11 = dotAll(u1, u1);
    const float d01 = dotAll(u0, u1);
    const float d20 = dotAll(u0, u2);
    const float d21 = dotAll(u1, u2);
    const float den = d00 * d11 - d01 * d01;
    const float wa = (d00 * d21 - d01 * d20) / den;
    const float wb = (d11 * d20 - d01 * d21) / den;
    return {wa, wb, 1.0f - wa - wb};
}

template <typename T>
T interpolate(const Vec3& w, const T& a, const T& b, const T& c) {
    return a * w.x() + b * w.y() + c * w.z();
}

}  // namespace

Vec3 barycentric(const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& p) {
    return weights(a, b, c, p);
}
Vec3 barycentric(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& p) {
    return weights(a, b, c, p);
}
Vec3 barycentric(const Vec4& a, const Vec4& b, const Vec4& c, const Vec4& p) {
    return weights(a, b, c, p);
}
Vec3 barycentric(const Color& a, const Color& b, const Color& c, const Color& p) {
    return weights(a, b, c, p);
}

Vec2 barycentricInterpolate(const Vec3& w, const Vec2& a, const Vec2& b, const Vec2& c) {
    return interpolate(w, a, b, c);
}
Vec3 barycentricInterpolate(const Vec3& w, const Vec3& a, const Vec3& b, const Vec3& c) {
    return interpolate(w, a, b, c);
}
Vec4 barycentricInterpolate(const Vec3& w, const Vec4& a, const Vec4& b, const Vec4& c) {
    return interpolate(w, a, b, c);
}
Color barycentricInterpolate(const Vec3& w, const Color& a, const Color& b, const Color& c) {
    return interpolate(w, a, b, c);
}

}  // namespace KYVideoEngine::Core
