#include "Render/GL/PolylineMesh.h"

#include <cmath>

#include "Render/Core/MathUtils.h"

namespace KYVideoEngine::Core {
namespace {

// Points closer than this count as one: a direction needs a real segment.
constexpr float kSamePointSquared = 1e-12f;
// Where the two segments nearly double back, the miter is capped at this many
// half widths instead of growing without bound.
constexpr float kMiterLimit = 4.0f;

bool samePoint(const Vec2& a, const Vec2& b) {
    return a.distanceSquared(b) < kSamePointSquared;
}

Vec2 unitDirection(const Vec2& from, const Vec2& to) {
    const Vec2 d = to - from;
    return d / d.length();
}

void appendVertex(std::vector<float>& out, const Vec2& point, const Vec4& attribute) {
    out.insert(out.end(), {point.x(), point.y(), attribute.x(), attribute.y(), attribute.z(), attribute.w()});
}

}  // namespace

void PolylineMesh::setSecondary(const std::vector<Vec3>* attributes) {
    mAttributes = attributes;
    mInnerAttributes.clear();
    mOuterAttributes.clear();
}

void PolylineMesh::clear() {
    mInnerPoints.clear();
    mOuterPoints.clear();
    mInnerAttributes.clear();
    mOuterAttributes.clear();
    mStripVertices.clear();
}

void PolylineMesh::build() {
    clear();
    if (!(mWidth > 2.0f * epsilon()) || !mPoints || !mAttributes || mAttributes->empty() ||
        mAttributes->size() != mPoints->size() || mPoints->size() < 3) {
        return;
    }
    const std::vector<Vec2>& points = *mPoints;
    const size_t n = points.size();
    const float half = mWidth * 0.5f;
    for (size_t i = 0; i < n; ++i) {
        const Vec2& p = points[i];
        // The nearest points before and after that differ from p, so repeated
        // points never make a zero-length direction.
        size_t before = (i + n - 1) % n;
        size_t after = (i + 1) % n;
        for (size_t step = 1; step < n && samePoint(points[before], p); ++step) before = (before + n - 1) % n;
        for (size_t step = 1; step < n && samePoint(points[after], p); ++step) after = (after + 1) % n;
        if (samePoint(points[before], p) || samePoint(points[after], p)) {
            clear();  // every point is the same: there is no outline
            return;
        }
        const Vec2 t0 = unitDirection(points[before], p);
        const Vec2 t1 = unitDirection(p, points[after]);
        const Vec2 q0(-t0.y(), t0.x());
        const Vec2 q1(-t1.y(), t1.x());
        const Vec2 sum = q0 + q1;
        Vec2 miter = q1;
        float length = half;
        if (sum.lengthSquared() > kSamePointSquared) {
            // A 180-degree turn leaves the segment normal above.
            miter = sum / sum.length();
            length = half / std::fmax(miter.dot(q1), 1.0f / kMiterLimit);
        }
        const Vec3& attribute = (*mAttributes)[i];
        mInnerPoints.push_back(p + miter * length);
        mOuterPoints.push_back(p - miter * length);
        mInnerAttributes.emplace_back(attribute, 1.0f);
        mOuterAttributes.emplace_back(attribute, 0.0f);
    }
    mStripVertices.reserve(12 * n + 12);
    for (size_t i = 0; i < n; ++i) {
        appendVertex(mStripVertices, mOuterPoints[i], mOuterAttributes[i]);
        appendVertex(mStripVertices, mInnerPoints[i], mInnerAttributes[i]);
    }
    appendVertex(mStripVertices, mOuterPoints[0], mOuterAttributes[0]);
    appendVertex(mStripVertices, mInnerPoints[0], mInnerAttributes[0]);
}

}  // namespace KYVideoEngine::Core
