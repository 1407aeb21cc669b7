/*
 * Builds one outline and keeps it as three parallel vectors: the points, and for each point an
 * incoming and an outgoing tangent stored as offsets from it. Drawing calls append one entry to
 * all three, so an index means the same vertex in each. Quadratic curves are turned into cubics
 * first, and scale, translate and rotate all end in applyTransform. An outline has to begin with
 * moveTo, because the other drawing calls do nothing while it is empty.
 */
#include "Render/Edit/KYZUSegmentPath.h"

#include <cmath>

namespace KYEdit {

namespace {

constexpr float kZeroTolerance = 1e-6f;
// A quadratic's control point sits two thirds of the way along each cubic handle.
constexpr float kQuadraticToCubic = 0.6666667f;
constexpr float kRadiansPerDegree = 0.017453292f;

bool isZero(const KYZUVec2& v) {
    return std::fabs(v.x) <= kZeroTolerance && std::fabs(v.y) <= kZeroTolerance;
}

KYZUVec2 minus(const KYZUVec2& a, const KYZUVec2& b) {
    return KYZUVec2{a.x - b.x, a.y - b.y};
}

KYZUVec2 plus(const KYZUVec2& a, const KYZUVec2& b) {
    return KYZUVec2{a.x + b.x, a.y + b.y};
}

}  // namespace

// Segment i joins point i to point i + 1, so the last point starts none and gets false, on a
// closed outline too. One non-zero handle at either end is enough to make a curve.
bool KYZUSegmentPath::isBezierCurve(uint64_t i) const {
    if (i + 1 >= mPoints.size()) return false;
    return !isZero(mOutTangents[i]) || !isZero(mInTangents[i + 1]);
}

KYZUVec2 KYZUSegmentPath::controlPoint1(uint64_t i) const {
    if (i + 1 >= mPoints.size()) return KYZUVec2{0.0f, 0.0f};
    return mOutTangents[i];
}

KYZUVec2 KYZUSegmentPath::controlPoint2(uint64_t i) const {
    if (i + 1 >= mPoints.size()) return KYZUVec2{0.0f, 0.0f};
    return mInTangents[i + 1];
}

void KYZUSegmentPath::clear() {
    mPoints.clear();
    mInTangents.clear();
    mOutTangents.clear();
    mClosed = false;
}

// Starting again drops the earlier outline and its closed flag, so one object holds a single
// contour.
void KYZUSegmentPath::moveTo(float x, float y) {
    clear();
    mPoints.push_back(KYZUVec2{x, y});
    mInTangents.push_back(KYZUVec2{0.0f, 0.0f});
    mOutTangents.push_back(KYZUVec2{0.0f, 0.0f});
}

void KYZUSegmentPath::lineTo(float x, float y) {
    if (empty()) return;
    mPoints.push_back(KYZUVec2{x, y});
    mInTangents.push_back(KYZUVec2{0.0f, 0.0f});
    mOutTangents.push_back(KYZUVec2{0.0f, 0.0f});
}

// From (0, 0) with control (3, 3) and end (6, 0) the cubic controls come out as (2, 2) and (4, 2).
void KYZUSegmentPath::bezierTo(float cx, float cy, float x, float y) {
    if (empty()) return;
    const KYZUVec2 last = mPoints.back();
    const KYZUVec2 control{cx, cy};
    const KYZUVec2 end{x, y};
    const KYZUVec2 toControlFromLast = minus(control, last);
    const KYZUVec2 toControlFromEnd = minus(control, end);
    const KYZUVec2 c1{last.x + kQuadraticToCubic * toControlFromLast.x,
                      last.y + kQuadraticToCubic * toControlFromLast.y};
    const KYZUVec2 c2{end.x + kQuadraticToCubic * toControlFromEnd.x,
                      end.y + kQuadraticToCubic * toControlFromEnd.y};
    bezierTo(c1.x, c1.y, c2.x, c2.y, x, y);
}

void KYZUSegmentPath::bezierTo(float c1x, float c1y, float c2x, float c2y, float x, float y) {
    if (empty()) return;
    const KYZUVec2 end{x, y};
    // This has to come before the new point is pushed, while back() is still the start of the
    // segment.
    mOutTangents.back() = minus(KYZUVec2{c1x, c1y}, mPoints.back());
    mPoints.push_back(end);
    mInTangents.push_back(minus(KYZUVec2{c2x, c2y}, end));
    mOutTangents.push_back(KYZUVec2{0.0f, 0.0f});
}

void KYZUSegmentPath::closePath(bool closed) {
    mClosed = closed;
}

void KYZUSegmentPath::applyTransform(const KYZUAffine& transform) {
    for (size_t i = 0; i < mPoints.size(); ++i) {
        const KYZUVec2 old = mPoints[i];
        const KYZUVec2 moved = transform.map(old);
        mPoints[i] = moved;
        for (KYZUVec2* tangent : {&mInTangents[i], &mOutTangents[i]}) {
            // The tip of the handle is mapped as a point and the moved vertex taken off again,
            // which cancels any translation. Zero handles are skipped so that rounding can't turn
            // a straight segment into a curve.
            if (!isZero(*tangent)) *tangent = minus(transform.map(plus(old, *tangent)), moved);
        }
    }
}

void KYZUSegmentPath::scale(float scaleX, float scaleY) {
    applyTransform(KYZUAffine{scaleX, 0.0f, 0.0f, scaleY, 0.0f, 0.0f});
}

void KYZUSegmentPath::translate(float dx, float dy) {
    applyTransform(KYZUAffine{1.0f, 0.0f, 0.0f, 1.0f, dx, dy});
}

void KYZUSegmentPath::rotate(float degrees) {
    const float q = degrees * kRadiansPerDegree;
    const float c = std::cos(q);
    const float s = std::sin(q);
    // With no translation part the turn is about the origin, not the outline's own centre.
    applyTransform(KYZUAffine{c, s, -s, c, 0.0f, 0.0f});
}

}  // namespace KYEdit
