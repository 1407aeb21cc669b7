/*
 * Implements the straight segment and the small interpolation and crossing helpers it uses. Edits
 * change the control points and mark the object dirty; bounds() and length() then bring the cached
 * box and length up to date before returning them. Cloning and splitting allocate new segments
 * that the caller must delete. Operations that pair two segments hand over to Bezier when the
 * other one is a curve.
 */
#include "Render/Shape/Line.h"

#include <cmath>

#include "Render/Core/MathUtils.h"
#include "Render/Shape/Bezier.h"
#include "Render/log/corelog.h"

namespace KYVideoEngine::Core {

// Leaves the point list empty; the end point getters then answer (0, 0).
Line::Line() = default;

Line::Line(float x0, float y0, float x1, float y1) : mPoints{{x0, y0}, {x1, y1}} {}

Line::Line(const Vec2& start, const Vec2& end) : mPoints{start, end} {}

Line::Line(const std::vector<Vec2>& pts) {
    if (pts.size() >= 2) {
        mPoints = {pts[0], pts[1]};
        return;
    }
    logWarn("Line: %zu points given, a straight segment needs two", pts.size());
    const Vec2 p = pts.empty() ? Vec2() : pts[0];
    mPoints = {p, p};
}

Line::~Line() = default;

void Line::rebuildCache() {
    if (mPoints.size() < 2) {
        mBounds = Rect();
        mLength = 0.0f;
        return;
    }
    const Vec2& a = mPoints[0];
    const Vec2& b = mPoints[1];
    const float minX = minf(a.x(), b.x());
    const float minY = minf(a.y(), b.y());
    mBounds = Rect(minX, minY, maxf(a.x(), b.x()) - minX, maxf(a.y(), b.y()) - minY);
    mLength = a.distance(b);
}

Rect Line::bounds() {
    ensureValid();
    return mBounds;
}

Vec2 Line::pointAt(float t) const {
    if (mPoints.size() < 2) return startPoint();
    if (t == 0.0f) return mPoints[0];
    if (t == 1.0f) return point(mType);
    const Vec2& a = mPoints[0];
    const Vec2& b = mPoints[1];
    return {(1.0f - t) * a.x() + t * b.x(), (1.0f - t) * a.y() + t * b.y()};
}

Vec2 Line::point(int i) const {
    if (i < 0 || static_cast<size_t>(i) >= mPoints.size()) {
        logInfo("Line::point: index %d out of range (%zu points)", i, mPoints.size());
        return {};
    }
    return mPoints[static_cast<size_t>(i)];
}

Line* Line::clone() {
    auto* copy = new Line();
    copy->mPoints = mPoints;
    copy->mType = mType;
    copy->mTStart = mTStart;
    copy->mTEnd = mTEnd;
    copy->mBounds = mBounds;
    copy->mLength = mLength;
    // The cached values were copied as they are, so the copy must take over the dirty state too,
    // or stale bounds would pass as current.
    copy->setDirty(isDirty());
    return copy;
}

// A point on the segment has distances to both ends that add up to the length; off it the sum is
// larger. For (0,0) to (10,0) and the point (5,1) the excess is about 0.198, a hit with tolerance
// 0.04, whose root is 0.2. On a miss t is left unwritten.
bool Line::hitTest(const Vec2& p, float* t, float tolerance) {
    const float da = p.distance(startPoint());
    const float db = p.distance(endPoint());
    const float len = length();
    const float bound = std::sqrt(tolerance);
    if (len < epsilon()) {
        // A segment of no length is its start point: no division by it.
        if (!(da < bound)) return false;
        if (t) *t = 0.0f;
        return true;
    }
    // The negated comparison also makes a NaN distance count as a miss.
    if (!(absf(da + db - len) < bound)) return false;
    // Distance from the start over the length, not a projection, so a hit just past the end gives
    // a t slightly above 1.
    if (t) *t = da / len;
    return true;
}

// Projects onto the endless line through the segment, without clamping. For (0,0) to (10,0) and
// the point (15,3), k is 1.5, the foot is (15,0) and the distance 3.
Vec2 Line::nearestPoint(const Vec2& p, float* t, float* distance) {
    const Vec2 start = startPoint();
    const Vec2 d = endPoint() - start;
    const Vec2 w = p - start;
    const float dd = d.dot(d);
    // A segment of no length has its start as the nearest point.
    const float k = dd == 0.0f ? 0.0f : d.dot(w) / dd;
    const Vec2 foot = start + d * k;
    if (t) *t = k;
    if (distance) *distance = p.distance(foot);
    return foot;
}

// The direction turned by 90 degrees and scaled to length 1, the same for every t. The segment
// must have a length, since the result is divided by it.
Vec2 Line::normalAt(float /*t*/) const {
    const Vec2 d = endPoint() - startPoint();
    return Vec2(-d.y(), d.x()) / d.length();
}

bool Line::boundsOverlap(Line* other) {
    if (!other) return false;
    return bounds().intersects(other->bounds());
}

float Line::length() {
    ensureValid();
    return mLength;
}

LinePair Line::split(float t) {
    const Vec2 m = pointAt(t);
    auto* left = new Line(startPoint(), m);
    auto* right = new Line(m, endPoint());
    // The halves keep their place in the ancestor's range: a segment covering 0.5 to 1 split at
    // 0.5 gives 0.5 to 0.75 and 0.75 to 1.
    left->mTStart = mapRange(0.0f, 0.0f, 1.0f, mTStart, mTEnd);
    left->mTEnd = mapRange(t, 0.0f, 1.0f, mTStart, mTEnd);
    right->mTStart = mapRange(t, 0.0f, 1.0f, mTStart, mTEnd);
    right->mTEnd = mapRange(1.0f, 0.0f, 1.0f, mTStart, mTEnd);
    return {left, right};
}

Line* Line::subSegment(float t1, float t2) {
    const LinePair first = split(t1);
    // The second cut is made on the right piece, so t2 is restated in its terms: for 0.25 and 0.75
    // it is 0.5 / 0.75, about 0.667. t1 must not be 1, which would make the divisor zero.
    const float t2InRight = mapRange(t2, t1, 1.0f, 0.0f, 1.0f);
    const LinePair second = first.right->split(t2InRight);
    delete first.left;
    delete first.right;
    delete second.right;
    return second.left;
}

void Line::transform(const Affine& m) {
    for (Vec2& p : mPoints) m.applyTo(p);
    markDirty();
}

void Line::translate(const Vec2& d) {
    // A move by nothing returns before markDirty() and keeps the cached values; rotate() and
    // scale() do the same.
    if (d.isZero()) return;
    for (Vec2& p : mPoints) p += d;
    markDirty();
}

void Line::rotate(const Vec2& pivot, float degrees) {
    if (degrees == 0.0f) return;
    for (Vec2& p : mPoints) p.rotate(degrees, pivot);
    markDirty();
}

void Line::scale(float s) {
    if (s == 1.0f) return;
    for (Vec2& p : mPoints) p *= s;
    markDirty();
}

float Line::tForX(float x, int /*samples*/) {
    return straightTForX(startPoint().x(), endPoint().x(), x);
}

float Line::straightTForX(float x0, float x1, float x) {
    if (x1 >= x0) {
        if (x < x0) return -1.0f;
        if (x > x1) return 2.0f;
        // A vertical run reaches its x at its start.
        if (x1 == x0) return 0.0f;
        // From 0 to 10, x = 2.5 gives u = 0.25 and an eased value of 0.15625.
        return smoothStep(x0, x1, x);
    }
    if (x < x1) return -1.0f;
    if (x > x0) return 2.0f;
    // The run goes left, so the edges are swapped and the result mirrored: from 10 to 0, x = 2.5
    // gives 0.84375.
    return 1.0f - smoothStep(x1, x0, x);
}

void Line::intersections(Line* other, std::vector<Vec2>* out) {
    if (!other || !out) return;
    if (!other->isCurve()) {
        Vec2 crossing;
        if (intersectSegments(startPoint(), endPoint(), other->point(0), other->point(1), &crossing))
            out->push_back(crossing);
        return;
    }
    // The cast relies on isCurve() being true only for Bezier objects.
    static_cast<Bezier*>(other)->lineIntersections(startPoint(), endPoint(), out);
}

bool Line::isCurve() const {
    return false;
}

Vec2 Line::startPoint() const {
    return mPoints.empty() ? Vec2() : mPoints.front();
}

Vec2 Line::endPoint() const {
    return mPoints.empty() ? Vec2() : mPoints.back();
}

// Does not clamp, so v outside the input range extrapolates. The input range must not be empty.
float mapRange(float v, float inStart, float inEnd, float outStart, float outEnd) {
    return outStart + (outEnd - outStart) * (v - inStart) / (inEnd - inStart);
}

float smoothStep(float edge0, float edge1, float x) {
    // The edges must differ; straightTForX() answers the vertical case before it gets here.
    const float u = clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return u * u * (3.0f - 2.0f * u);
}

// Solves a0 + r * t = b0 + s * u with cross products. For (0,0)-(4,0) and (1,-1)-(1,1), t is 2 / 8
// = 0.25 and u is 4 / 8 = 0.5, so they cross at (1,0). A null out asks only whether they cross.
bool intersectSegments(const Vec2& a0, const Vec2& a1, const Vec2& b0, const Vec2& b1, Vec2* out) {
    const Vec2 r = a1 - a0;
    const Vec2 s = b1 - b0;
    const Vec2 q = b0 - a0;
    const float rxs = r.cross(s);
    if (rxs == 0.0f) return false;
    const float t = q.cross(s) / rxs;
    const float u = q.cross(r) / rxs;
    if (!(t >= 0.0f && t <= 1.0f && u >= 0.0f && u <= 1.0f)) return false;
    if (out) *out = a0 + r * t;
    return true;
}

}  // namespace KYVideoEngine::Core
