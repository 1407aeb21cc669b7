#pragma once

#include "Render/Core/Color.h"
#include "Render/Core/Vec2.h"
#include "Render/Core/Vec3.h"
#include "Render/Core/Vec4.h"

// Triangle helpers for points of any of the value types (a Color counts as a
// point of four components).
namespace KYVideoEngine::Core {

// The weights (wa, wb, wc) of p in the triangle a, b, c, with wc = 1 - wa - wb.
// A degenerate triangle gives non-finite weights.
Vec3 barycentric(const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& p);
Vec3 barycentric(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& p);
Vec3 barycentric(const Vec4& a, const Vec4& b, const Vec4& c, const Vec4& p);
Vec3 barycentric(const Color& a, const Color& b, const Color& c, const Color& p);

// wa and wb in [0, 1] and wc >= 0.
constexpr bool isInsideTriangle(const Vec3& w) {
    return w.x() >= 0.0f && w.x() <= 1.0f && w.y() >= 0.0f && w.y() <= 1.0f && w.z() >= 0.0f;
}

// a * wa + b * wb + c * wc
Vec2 barycentricInterpolate(const Vec3& w, const Vec2& a, const Vec2& b, const Vec2& c);
Vec3 barycentricInterpolate(const Vec3& w, const Vec3& a, const Vec3& b, const Vec3& c);
Vec4 barycentricInterpolate(const Vec3& w, const Vec4& a, const Vec4& b, const Vec4& c);
Color barycentricInterpolate(const Vec3& w, const Color& a, const Color& b, const Color& c);

}  // namespace KYVideoEngine::Core
