#pragma once

#include <cstddef>

#include "Render/Core/MathUtils.h"
#include "Render/Core/Vec3.h"

namespace KYVideoEngine::Core {

// An axis-aligned box of two corners. It is empty when min exceeds max on any
// axis, or when both corners are exactly (0, 0, 0).
class AABB {
public:
    constexpr AABB() { reset(); }
    constexpr AABB(const Vec3& min, const Vec3& max) : mMin(min), mMax(max) {}

    constexpr const Vec3& min() const { return mMin; }
    constexpr const Vec3& max() const { return mMax; }
    constexpr void set(const Vec3& min, const Vec3& max) {
        mMin = min;
        mMax = max;
    }
    // The empty box that any first point widens to itself.
    constexpr void reset() {
        mMin = Vec3(floatMax());
        mMax = Vec3(-floatMax());
    }

    // Both corners equal by Vec3::operator==.
    constexpr bool operator==(const AABB& o) const { return mMin == o.mMin && mMax == o.mMax; }
    constexpr bool operator!=(const AABB& o) const { return !(*this == o); }

    // The box around the triplets of values[0..count); a trailing partial
    // triplet is ignored, nothing past count is read.
    void setFromFloats(const float* values, std::size_t count);
    void setFromPoints(const Vec3* points, std::size_t count);
    constexpr void setFromCenterAndSize(const Vec3& center, const Vec3& size) {
        mMin = center - size * 0.5f;
        mMax = center + size * 0.5f;
    }

    constexpr bool isEmpty() const {
        return mMin.x() > mMax.x() || mMin.y() > mMax.y() || mMin.z() > mMax.z() ||
               (mMin.isZero() && mMax.isZero());
    }
    constexpr Vec3 center() const { return (mMin + mMax) * 0.5f; }
    constexpr Vec3 size() const { return mMax - mMin; }
    constexpr Vec3 normalizedPosition(const Vec3& p) const { return (p - mMin) / (mMax - mMin); }

    constexpr AABB& expandToInclude(const Vec3& p) {
        mMin.takeMin(p);
        mMax.takeMax(p);
        return *this;
    }
    constexpr AABB& inflate(const Vec3& d) {
        mMin -= d;
        mMax += d;
        return *this;
    }
    constexpr AABB& inflate(float d) { return inflate(Vec3(d)); }
    constexpr AABB& translate(const Vec3& d) {
        mMin += d;
        mMax += d;
        return *this;
    }

    // Inclusive on every face.
    constexpr bool containsPoint(const Vec3& p) const {
        return p.x() >= mMin.x() && p.x() <= mMax.x() && p.y() >= mMin.y() && p.y() <= mMax.y() &&
               p.z() >= mMin.z() && p.z() <= mMax.z();
    }
    constexpr bool containsBox(const AABB& b) const {
        return b.mMin.x() >= mMin.x() && b.mMin.y() >= mMin.y() && b.mMin.z() >= mMin.z() &&
               b.mMax.x() <= mMax.x() && b.mMax.y() <= mMax.y() && b.mMax.z() <= mMax.z();
    }
    // Touching faces count as intersecting.
    constexpr bool intersects(const AABB& b) const {
        return !(b.mMax.x() < mMin.x() || b.mMin.x() > mMax.x() || b.mMax.y() < mMin.y() ||
                 b.mMin.y() > mMax.y() || b.mMax.z() < mMin.z() || b.mMin.z() > mMax.z());
    }
    constexpr Vec3 clampPoint(const Vec3& p) const { return Vec3(p).clamp(mMin, mMax); }
    // 0 inside the box.
    float distanceTo(const Vec3& p) const { return clampPoint(p).distance(p); }

    // The common part; a box that becomes empty is reset.
    constexpr AABB& intersect(const AABB& b) {
        mMin.takeMax(b.mMin);
        mMax.takeMin(b.mMax);
        if (isEmpty()) reset();
        return *this;
    }
    constexpr AABB& unite(const AABB& b) {
        mMin.takeMin(b.mMin);
        mMax.takeMax(b.mMax);
        return *this;
    }

private:
    Vec3 mMin;
    Vec3 mMax;
};

}  // namespace KYVideoEngine::Core
