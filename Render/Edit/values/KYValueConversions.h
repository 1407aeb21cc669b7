/*
 * Converts the small value structures in both directions, one overload per type, so callers write
 * toEngine or fromEngine and the argument picks the conversion. Components are handed over one by
 * one, without scaling, clamping or reordering of colour channels.
 */
#pragma once

#include "Render/Core/Affine.h"
#include "Render/Core/Color.h"
#include "Render/Core/Vec2.h"
#include "Render/Core/Vec3.h"
#include "Render/Core/Vec4.h"
#include "Render/Edit/KYZUAffine.h"
#include "Render/Edit/KYZUColor.h"
#include "Render/Edit/KYZUVec2.h"
#include "Render/Edit/KYZUVec3.h"
#include "Render/Edit/KYZUVec4.h"

namespace KYEdit {

// Between the exported value structures and the engine's own values. The
// affine matrix keeps its meaning; only the storage order differs.

inline KYVideoEngine::Core::Vec2 toEngine(const KYZUVec2& v) {
    return KYVideoEngine::Core::Vec2(v.x, v.y);
}
inline KYVideoEngine::Core::Vec3 toEngine(const KYZUVec3& v) {
    return KYVideoEngine::Core::Vec3(v.x, v.y, v.z);
}
inline KYVideoEngine::Core::Vec4 toEngine(const KYZUVec4& v) {
    return KYVideoEngine::Core::Vec4(v.x, v.y, v.z, v.w);
}
inline KYVideoEngine::Core::Color toEngine(const KYZUColor& c) {
    return KYVideoEngine::Core::Color(c.r, c.g, c.b, c.a);
}
// The matrix goes over by named component, never as a block of memory, because the two sides store
// it in different orders.
inline KYVideoEngine::Core::Affine toEngine(const KYZUAffine& m) {
    return KYVideoEngine::Core::Affine(m.a, m.b, m.c, m.d, m.tx, m.ty);
}

// The braces fill by position, so the accessors must follow the order of the target structure's
// components; a swapped pair would still compile.
inline KYZUVec2 fromEngine(const KYVideoEngine::Core::Vec2& v) {
    return KYZUVec2{v.x(), v.y()};
}
inline KYZUVec3 fromEngine(const KYVideoEngine::Core::Vec3& v) {
    return KYZUVec3{v.x(), v.y(), v.z()};
}
inline KYZUVec4 fromEngine(const KYVideoEngine::Core::Vec4& v) {
    return KYZUVec4{v.x(), v.y(), v.z(), v.w()};
}
inline KYZUColor fromEngine(const KYVideoEngine::Core::Color& c) {
    return KYZUColor{c.r(), c.g(), c.b(), c.a()};
}
inline KYZUAffine fromEngine(const KYVideoEngine::Core::Affine& m) {
    return KYZUAffine{m.a(), m.b(), m.c(), m.d(), m.tx(), m.ty()};
}

}  // namespace KYEdit
