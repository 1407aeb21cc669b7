/*
 * Builds, measures, cuts and moves a contour held as a chain of heap-allocated segments, and fits
 * cubic curves to strips of points. Drawing calls start each new segment at the last point, so the
 * chain stays connected. Edits only mark the path dirty; queries such as length and split first
 * call ensureValid, and findFraction then maps a share of the total length to one segment and a
 * local parameter. smoothLineStrip drops repeated points, passes the strip in runs to CurveFitter
 * and turns the collected control points into cubics. Copies and cut results clone their segments,
 * because every path deletes its own.
 */
#include "Render/Shape/Path.h"

#include <algorithm>
#include <cmath>

#include "Render/Core/MathUtils.h"
#include "Render/Shape/Bezier.h"
#include "Render/Shape/Line.h"
#include "Render/log/corelog.h"

namespace KYVideoEngine::Core {
namespace {

// The vector is taken by value, so the caller's tangent keeps its length even though setLength is
// called on it here.
Vec2 withLength(Vec2 v, float length) {
    return v.setLength(length);
}

// De Casteljau evaluation of a curve of any degree.
Vec2 evaluate(std::vector<Vec2> q, float t) {
    // Each pass blends neighbours and leaves one point fewer, so the same loop serves a cubic (4
    // points) and its derivatives (3 and 2 points). For the values 0, 1, 2, 3 at t = 0.5 the
    // passes give 0.5, 1.5, 2.5, then 1, 2, then 1.5.
    for (size_t n = q.size(); n > 1; --n) {
        for (size_t j = 0; j + 1 < n; ++j) q[j] = q[j] + (q[j + 1] - q[j]) * t;
    }
    return q.empty() ? Vec2() : q[0];
}

// A strip of more points than this is fitted in runs of this many.
constexpr size_t kMaxFitRun = 512;

// Fits cubic segments to a run of points (Schneider's algorithm for
// digitized curves); the fitted control points are appended to mFitted.
class CurveFitter {
public:
    // Both vectors are held by reference: they must outlive the fitter, and the points must not
    // change during a fit.
    CurveFitter(const std::vector<Vec2>& points, float error, std::vector<Vec2>& fitted)
        : mPoints(points), mError(error), mFitted(fitted) {}

    // Needs first < last. tan1 points forward out of the first point and tan2 backward out of the
    // last; only their directions count, as every use rescales them. Each accepted curve appends
    // two control points and its end, never its start, so the caller has to put the very first
    // point into mFitted.
    void fit(size_t first, size_t last, const Vec2& tan1, const Vec2& tan2) {
        // Two points leave nothing to fit: the handles get a third of the distance, so points 9
        // apart get handles of length 3. This also ends the recursion.
        if (last - first == 1) {
            const float dist = mPoints[first].distance(mPoints[last]) / 3.0f;
            mFitted.push_back(mPoints[first] + withLength(tan1, dist));
            mFitted.push_back(mPoints[last] + withLength(tan2, dist));
            mFitted.push_back(mPoints[last]);
            return;
        }
        std::vector<float> u = chordLengths(first, last);
        // Distances are compared squared, so an error of 4 accepts deviations below 2. Above
        // maxError further iterations are not worth trying: that is 16 for an error of 4, but 0.5
        // for an error of 0.5, where squaring would shrink the bound.
        float maxError = std::max(mError, mError * mError);
        bool inOrder = true;
        size_t split = (first + last) / 2;
        for (int iteration = 0; iteration <= 4; ++iteration) {
            const std::vector<Vec2> curve = generate(first, last, u, tan1, tan2);
            const float d2 = maxDistance(first, last, curve, u, &split);
            if (d2 < mError && inOrder) {
                mFitted.insert(mFitted.end(), curve.begin() + 1, curve.end());
                return;
            }
            // maxError drops to the last d2 after each round, so the loop goes on only while the
            // curve gets strictly closer. A curve made from parameters that are out of order is
            // not accepted even when it is close enough.
            if (d2 >= maxError) break;
            inOrder = reparameterize(first, curve, u);
            maxError = d2;
        }
        // split always lies strictly inside the run, so both halves are shorter.
        const Vec2 centre = mPoints[split - 1] - mPoints[split + 1];
        // centre runs backward across the split point, which suits the end of the left half;
        // negated, it starts the right half. The two curves therefore meet without a kink. The
        // left half must come first, since mFitted is filled in path order.
        fit(first, split, tan1, centre);
        fit(split, last, -centre, tan2);
    }

private:
    // First guess for the curve parameters: the distance travelled along the points as a share of
    // the whole. Steps of 3 and 1 give 0, 0.75, 1. When the total is not positive the parameters
    // are spaced evenly, which avoids dividing by zero and keeps them increasing.
    std::vector<float> chordLengths(size_t first, size_t last) const {
        std::vector<float> u(last - first + 1, 0.0f);
        for (size_t k = 1; k < u.size(); ++k)
            u[k] = u[k - 1] + mPoints[first + k].distance(mPoints[first + k - 1]);
        const float total = u.back();
        for (size_t k = 1; k < u.size(); ++k) {
            u[k] = total > 0.0f ? u[k] / total : static_cast<float>(k) / static_cast<float>(u.size() - 1);
        }
        return u;
    }

    // Least-squares fit with both end points and both tangent directions fixed, so only the two
    // handle lengths, alpha1 and alpha2, are unknown. The sums c and x form a 2 by 2 linear
    // system, solved by Cramer's rule.
    std::vector<Vec2> generate(size_t first, size_t last, const std::vector<float>& u, const Vec2& tan1,
                               const Vec2& tan2) const {
        const Vec2 p0 = mPoints[first];
        const Vec2 p3 = mPoints[last];
        float c00 = 0, c01 = 0, c11 = 0, x0 = 0, x1 = 0;
        for (size_t i = 0; i < u.size(); ++i) {
            const float t = u[i];
            const float b = 1.0f - t;
            const float b0 = b * b * b, b1 = 3.0f * t * b * b, b2 = 3.0f * t * t * b, b3 = t * t * t;
            const Vec2 a1 = withLength(tan1, b1);
            const Vec2 a2 = withLength(tan2, b2);
            // What remains of the point once the fixed ends have taken their share; the handles
            // have to make up this rest.
            const Vec2 tmp = mPoints[first + i] - p0 * (b0 + b1) - p3 * (b2 + b3);
            c00 += a1.dot(a1);
            c01 += a1.dot(a2);
            c11 += a2.dot(a2);
            x0 += a1.dot(tmp);
            x1 += a2.dot(tmp);
        }
        const float det = c00 * c11 - c01 * c01;
        float alpha1, alpha2;
        // A determinant near zero means the two equations do not tell the handles apart. One
        // common length is then taken from whichever equation still has a usable sum.
        if (absf(det) > epsilon()) {
            alpha1 = (x0 * c11 - x1 * c01) / det;
            alpha2 = (c00 * x1 - c01 * x0) / det;
        } else {
            const float s0 = c00 + c01;
            const float s1 = c01 + c11;
            if (absf(s0) > epsilon()) {
                alpha1 = alpha2 = x0 / s0;
            } else if (absf(s1) > epsilon()) {
                alpha1 = alpha2 = x1 / s1;
            } else {
                alpha1 = alpha2 = 0.0f;
            }
        }
        const Vec2 diff = p3 - p0;
        const float segLength = diff.length();
        const float eps = epsilon() * segLength;
        // A tiny or negative length would collapse a handle or turn it against its tangent, so
        // both fall back to a third of the chord.
        if (alpha1 < eps || alpha2 < eps) {
            alpha1 = alpha2 = segLength / 3.0f;
        } else {
            const Vec2 h1 = withLength(tan1, alpha1);
            const Vec2 h2 = withLength(tan2, alpha2);
            // Handles whose projections on the chord overlap could loop the curve. On a chord of
            // 10, handles reaching 6 forward and 5 back give 60 + 50 = 110 > 100, and both become
            // 10 / 3.
            if (h1.dot(diff) - h2.dot(diff) > segLength * segLength) alpha1 = alpha2 = segLength / 3.0f;
        }
        return {p0, p0 + withLength(tan1, alpha1), p3 + withLength(tan2, alpha2), p3};
    }

    // Returns the largest squared distance between a point and the curve at that point's
    // parameter. The two ends are left out because the curve passes through them, and this also
    // keeps split off the ends. On a tie the later point wins.
    float maxDistance(size_t first, size_t last, const std::vector<Vec2>& curve, const std::vector<float>& u,
                      size_t* split) const {
        float maxDist = 0.0f;
        *split = (first + last) / 2;
        for (size_t i = first + 1; i < last; ++i) {
            const float dist = evaluate(curve, u[i - first]).distanceSquared(mPoints[i]);
            if (dist >= maxDist) {  // a not-a-number distance never counts
                maxDist = dist;
                *split = i;
            }
        }
        return maxDist;
    }

    // One Newton step per point; false when the parameters are no longer increasing.
    bool reparameterize(size_t first, const std::vector<Vec2>& curve, std::vector<float>& u) const {
        // Control points of the first and second derivative: 3 points for a cubic's first, 2 for
        // its second.
        std::vector<Vec2> d1, d2;
        for (size_t i = 0; i + 1 < curve.size(); ++i) d1.push_back((curve[i + 1] - curve[i]) * 3.0f);
        for (size_t i = 0; i + 1 < d1.size(); ++i) d2.push_back((d1[i + 1] - d1[i]) * 2.0f);
        bool inOrder = true;
        for (size_t k = 0; k < u.size(); ++k) {
            const Vec2 pt = evaluate(curve, u[k]);
            const Vec2 pt1 = evaluate(d1, u[k]);
            const Vec2 pt2 = evaluate(d2, u[k]);
            const Vec2 diff = pt - mPoints[first + k];
            const float df = pt1.dot(pt1) + diff.dot(pt2);
            // The step seeks the parameter where the offset to the point is perpendicular to the
            // curve, that is where diff.dot(pt1) is zero. A slope df near zero would throw the
            // parameter far away, so it is then left as it is.
            if (!(absf(df) < epsilon())) u[k] = u[k] - diff.dot(pt1) / df;
            if (k > 0 && u[k] <= u[k - 1]) inOrder = false;
        }
        return inOrder;
    }

    const std::vector<Vec2>& mPoints;
    float mError;
    std::vector<Vec2>& mFitted;
};

}  // namespace

// moveTo works only on a clean path, so a new one has to start clean for its first moveTo to take
// effect.
Path::Path() {
    setDirty(false);
}

// The cached vectors start out empty here; marking the copy dirty makes the first query fill them.
Path::Path(const Path& other)
    : CacheableObject(other),
      mClosed(other.mClosed),
      mLastPoint(other.mLastPoint),
      mWinding(other.mWinding),
      mStartPoint(other.mStartPoint) {
    mSegments.reserve(other.mSegments.size());
    for (Line* segment : other.mSegments) mSegments.push_back(segment->clone());
    markDirty();
}

Path& Path::operator=(const Path& other) {
    // Without this check the swap below would empty the source as well, and a self-assignment
    // would lose all segments.
    if (this == &other) return *this;
    std::vector<Line*> old;
    old.swap(mSegments);
    mSegments.reserve(other.mSegments.size());
    for (Line* segment : other.mSegments) mSegments.push_back(segment->clone());
    mStartPoint = other.mStartPoint;
    mLastPoint = other.mLastPoint;
    mClosed = other.mClosed;
    mWinding = other.mWinding;
    for (Line* segment : old) delete segment;
    markDirty();
    return *this;
}

Path::~Path() {
    clearSegments();
}

void Path::clearSegments() {
    for (Line* segment : mSegments) delete segment;
    mSegments.clear();
}

// Lengths 3 and 1 give fractions 0.75 and 0.25. The two vectors only grow, so entries beyond the
// segment count can remain after a removal; findFraction stops at the segment count and never
// reads them.
void Path::rebuildCache() {
    if (mLengths.size() < mSegments.size()) mLengths.resize(mSegments.size(), 0.0f);
    if (mFractions.size() < mSegments.size()) mFractions.resize(mSegments.size(), 0.0f);
    mTotalLength = 0.0f;
    for (size_t i = 0; i < mSegments.size(); ++i) {
        mBounds = i == 0 ? mSegments[i]->bounds() : mBounds.united(mSegments[i]->bounds());
        mLengths[i] = mSegments[i]->length();
        mTotalLength += mLengths[i];
    }
    // A total of 0 makes the fractions not a number. No comparison in findFraction then succeeds,
    // so pointAt falls back to the end of the last segment, and split turns such a path away
    // beforehand.
    for (size_t i = 0; i < mLengths.size(); ++i) mFractions[i] = mLengths[i] / mTotalLength;
}

void Path::moveTo(const Vec2& p) {
    if (!mSegments.empty() || isDirty()) return;
    mStartPoint = p;
    mLastPoint = p;
    markDirty();
}

// Takes ownership of the segment. Moving the last point along is what lets the next drawing call
// continue from here.
void Path::appendSegment(Line* segment) {
    mSegments.push_back(segment);
    mLastPoint = segment->endPoint();
    markDirty();
}

void Path::lineTo(const Vec2& p) {
    appendSegment(new Line(mLastPoint, p));
}

void Path::bezierTo(const Vec2& c1, const Vec2& c2, const Vec2& p) {
    appendSegment(new Bezier(mLastPoint, c1, c2, p));
}

// Raises the degree without changing the shape: each cubic handle goes two thirds of the way from
// its end point to c. With ends at 0 and 6 and c at 3, the handles land at 2 and 4.
void Path::quadTo(const Vec2& c, const Vec2& p) {
    const float twoThirds = 0.6666667f;
    const Vec2 l = mLastPoint;
    appendSegment(new Bezier(l, l + (c - l) * twoThirds, p + (c - p) * twoThirds, p));
}

void Path::close() {
    mClosed = true;
    markDirty();
}

// Twice the signed area by trapezoids, from the segments' end points alone, so the bulge of a
// curve does not count. Corners (0,0), (2,0), (2,1), (0,1) sum to -4 and give kHoleWinding; the
// opposite order gives +4 and kNormalWinding.
void Path::computeWinding() {
    if (mSegments.empty()) return;
    const auto term = [](const Vec2& start, const Vec2& end) {
        return (end.x() - start.x()) * (end.y() + start.y());
    };
    float s = 0.0f;
    for (Line* segment : mSegments) s += term(segment->startPoint(), segment->endPoint());
    const Vec2 first = mSegments.front()->startPoint();
    const Vec2 last = mSegments.back()->endPoint();
    // An open chain is closed by an imagined edge, since the sum means an area only for a closed
    // outline.
    if (!first.fuzzyEquals(last, epsilon())) s += term(last, first);
    mWinding = s > 0.0f ? kNormalWinding : kHoleWinding;
}

Path* Path::line(const Vec2& a, const Vec2& b) {
    auto* path = new Path();
    path->moveTo(a);
    path->lineTo(b);
    return path;
}

Path* Path::cubic(const Vec2& p0, const Vec2& c1, const Vec2& c2, const Vec2& p1) {
    auto* path = new Path();
    path->moveTo(p0);
    path->bezierTo(c1, c2, p1);
    return path;
}

Path* Path::rect(const Rect& r) {
    auto* path = new Path();
    path->moveTo({r.x(), r.y()});
    path->lineTo({r.x() + r.width(), r.y()});
    path->lineTo({r.x() + r.width(), r.y() + r.height()});
    path->lineTo({r.x(), r.y() + r.height()});
    path->lineTo({r.x(), r.y()});
    path->close();
    return path;
}

Path* Path::polygon(const Vec2& center, float radius, int sides) {
    const int n = static_cast<int>(clamp(static_cast<float>(sides), 3.0f, 100.0f));
    const float step = 360.0f / static_cast<float>(n);
    const Vec2 first = center + Vec2(0.0f, -radius);
    auto* path = new Path();
    path->moveTo(first);
    // The last side is left to the closed flag: 4 sides add lines to 90, 180 and 270 degrees,
    // three segments in all.
    for (float angle = step; angle < 360.0f; angle += step) path->lineTo(first.rotated(angle, center));
    path->close();
    return path;
}

Path* Path::fromPolyline(const std::vector<Vec2>& points) {
    auto* path = new Path();
    if (points.empty()) return path;
    for (size_t i = 0; i + 1 < points.size(); ++i)
        path->mSegments.push_back(new Line(points[i], points[i + 1]));
    path->mStartPoint = points.front();
    path->mLastPoint = points.back();
    path->markDirty();
    return path;
}

Path* Path::smoothLineStrip(const std::vector<Vec2>& input, bool closed, float error) {
    if (input.empty()) return nullptr;
    auto* path = new Path();
    std::vector<Vec2> points;
    points.reserve(input.size() + 2);
    for (const Vec2& p : input) {
        // Only neighbouring repeats are dropped; they would give the fitter chords and tangents of
        // zero length.
        if (points.empty() || !(p == points.back())) points.push_back(p);
    }
    if (closed) {
        if (points.size() > 1 && points.back() == points.front()) points.pop_back();
        if (points.size() < 2) {
            // One distinct point has no outline to close.
            path->close();
            return path;
        }
        // Wraps the strip around by one point at each end: A, B, C becomes C, A, B, C, A, so the
        // edge from C to A is present at both ends.
        points.insert(points.begin(), points.back());
        points.push_back(points[1]);
    }
    std::vector<Vec2> fitted{points.front()};
    const size_t n = points.size();
    if (n >= 2) {
        // Runs of at most kMaxFitRun points are fitted one after another,
        // joined as the fitter joins the halves of a run it splits: the
        // fitter's work and depth grow with the square of a run in the worst
        // case, and a strip may hold hundreds of thousands of points.
        CurveFitter fitter(points, error, fitted);
        size_t first = 0;
        Vec2 tangent = points[1] - points[0];
        // The condition leaves at least one point after split, so points[split + 1] exists. 1025
        // points are fitted as 0 to 512 and 512 to 1024, sharing point 512.
        while (n - 1 - first > kMaxFitRun) {
            const size_t split = first + kMaxFitRun;
            const Vec2 centre = points[split - 1] - points[split + 1];
            fitter.fit(first, split, tangent, centre);
            first = split;
            tangent = -centre;
        }
        fitter.fit(first, n - 1, tangent, points[n - 2] - points[n - 1]);
    }
    // fitted holds the start and three points per cubic, so 7 entries make two segments. A strip
    // with one distinct point has a single entry and leaves the path without segments.
    if (fitted.size() > 3) {
        path->moveTo(fitted[0]);
        for (size_t i = 1; i + 2 < fitted.size(); i += 3)
            path->bezierTo(fitted[i], fitted[i + 1], fitted[i + 2]);
    }
    if (closed) {
        if (path->mSegments.size() > 2) path->removeLastSegment();
        path->close();
    }
    // Compares input points with control points, so short strips can give a negative ratio: 2
    // points become 4 and log -1.
    const float inputCount = static_cast<float>(input.size());
    logInfo("smoothLineStrip: reduction ratio %f",
            static_cast<double>((inputCount - static_cast<float>(fitted.size())) / inputCount));
    return path;
}

void Path::removeLastSegment() {
    if (mSegments.empty()) return;
    delete mSegments.back();
    mSegments.pop_back();
    mLastPoint = mSegments.empty() ? mStartPoint : mSegments.back()->endPoint();
    markDirty();
}

float Path::length() {
    ensureValid();
    return mTotalLength;
}

Rect Path::bounds() {
    ensureValid();
    return mBounds;
}

bool Path::findFraction(float t, size_t* index, float* local) const {
    float acc = 0.0f;
    for (size_t i = 0; i < mSegments.size() && i < mFractions.size(); ++i) {
        const float f = mFractions[i];
        if (t <= acc + f) {
            *index = i;
            *local = f > 0.0f ? (t - acc) / f : 0.0f;
            return true;
        }
        acc += f;
    }
    return false;
}

Vec2 Path::pointAt(float t) {
    ensureValid();
    if (mSegments.empty()) return mStartPoint;
    t = clamp(t, 0.0f, 1.0f);
    size_t i = 0;
    float u = 0.0f;
    if (findFraction(t, &i, &u)) return mSegments[i]->pointAt(u);
    return mSegments.back()->pointAt(1.0f);
}

// Takes the first match in path order, not the lowest or nearest; a parameter outside 0 to 1 means
// that the segment does not span x.
bool Path::yAtX(float x, float* y, int samples) {
    ensureValid();
    for (Line* segment : mSegments) {
        const float t = segment->tForX(x, samples);
        if (t >= 0.0f && t <= 1.0f) {
            if (y) *y = segment->pointAt(t).y();
            return true;
        }
    }
    return false;
}

// Appends to out without clearing it, and tests every pair, so the work grows with the product of
// both segment counts.
void Path::intersections(const Path& other, std::vector<Vec2>* out) const {
    if (!out) return;
    for (Line* a : mSegments) {
        for (Line* b : other.mSegments) a->intersections(b, out);
    }
}

PathPair Path::split(float t) {
    ensureValid();
    t = clamp(t, 0.0f, 1.0f);
    // A path without length has no inner fractions: it stays whole.
    if (t <= epsilon() || mSegments.empty() || !(mTotalLength > epsilon())) return {new Path(), clone()};
    if (1.0f - t <= epsilon()) return {clone(), new Path()};

    size_t i = 0;
    float u = 0.0f;
    if (!findFraction(t, &i, &u)) {
        // Rounding left t just past the accumulated total: the end of the last segment.
        i = mSegments.size() - 1;
        u = 1.0f;
    }
    auto* first = new Path();
    auto* second = new Path();
    first->mWinding = mWinding;
    second->mWinding = mWinding;
    first->mStartPoint = mStartPoint;
    for (size_t k = 0; k < i; ++k) first->mSegments.push_back(mSegments[k]->clone());

    const bool last = i + 1 == mSegments.size();
    // Inside a segment the segment itself is cut, and the new paths take over both pieces. The
    // last segment is cut even at its very end, so that the second path gets a piece too. At an
    // inner joint whole segments are cloned instead: with fractions 0.5 and 0.5, t = 0.5 puts one
    // in each path.
    if (last || (u > 0.0f && u < 1.0f)) {
        const LinePair pieces = mSegments[i]->split(u);
        first->mSegments.push_back(pieces.left);
        second->mSegments.push_back(pieces.right);
        first->mLastPoint = pieces.left->endPoint();
        second->mStartPoint = last ? first->mLastPoint : pieces.right->point(0);
    } else if (u >= 1.0f) {
        first->mSegments.push_back(mSegments[i]->clone());
        first->mLastPoint = first->mSegments.back()->endPoint();
        second->mStartPoint = first->mLastPoint;
    } else {
        // The cut lies at the very start of segment i.
        first->mLastPoint = mSegments[i]->startPoint();
        second->mStartPoint = first->mLastPoint;
        second->mSegments.push_back(mSegments[i]->clone());
    }
    if (!last) {
        for (size_t k = i + 1; k < mSegments.size(); ++k) second->mSegments.push_back(mSegments[k]->clone());
    }
    second->mLastPoint =
        second->mSegments.empty() ? second->mStartPoint : second->mSegments.back()->endPoint();
    first->markDirty();
    second->markDirty();
    first->ensureValid();
    second->ensureValid();
    return {first, second};
}

Path* Path::trim(float start, float end) {
    start = clamp(start, 0.0f, 1.0f);
    end = clamp(end, 0.0f, 1.0f);
    if (!(end > start)) return new Path();
    const PathPair head = split(start);
    // The second cut works on what the first left over, so end has to be rescaled: 0.25 to 0.75
    // becomes 0.5 / 0.75, two thirds of the rest. start is below 1 here because end is greater and
    // at most 1.
    const float e = (end - start) / (1.0f - start);
    const PathPair tail = head.second->split(e);
    // split hands out clones, so the result does not depend on the three paths deleted here.
    delete head.first;
    delete head.second;
    delete tail.second;
    return tail.first;
}

// Unlike the copy constructor this keeps the cache, so the clone of a clean path needs no rebuild.
// The dirty flag has to go along, or stale values would pass as current.
Path* Path::clone() const {
    auto* copy = new Path();
    copy->mSegments.reserve(mSegments.size());
    for (Line* segment : mSegments) copy->mSegments.push_back(segment->clone());
    copy->mLengths = mLengths;
    copy->mFractions = mFractions;
    copy->mStartPoint = mStartPoint;
    copy->mLastPoint = mLastPoint;
    copy->mClosed = mClosed;
    copy->mWinding = mWinding;
    copy->mTotalLength = mTotalLength;
    copy->mBounds = mBounds;
    copy->setDirty(isDirty());
    return copy;
}

// The start and last points are stored apart from the segments and must get the same change, or
// later drawing calls would continue from the old place.
void Path::transform(const Affine& m) {
    m.applyTo(mStartPoint);
    for (Line* segment : mSegments) segment->transform(m);
    m.applyTo(mLastPoint);
    markDirty();
}

void Path::translate(const Vec2& d) {
    mStartPoint += d;
    for (Line* segment : mSegments) segment->translate(d);
    mLastPoint += d;
    markDirty();
}

void Path::rotate(const Vec2& pivot, float degrees) {
    // Vec2 takes the angle first, a segment the pivot first.
    mStartPoint.rotate(degrees, pivot);
    for (Line* segment : mSegments) segment->rotate(pivot, degrees);
    mLastPoint.rotate(degrees, pivot);
    markDirty();
}

void Path::scale(float s) {
    mStartPoint *= s;
    for (Line* segment : mSegments) segment->scale(s);
    mLastPoint *= s;
    markDirty();
}

void Path::reverseSegments() {
    std::reverse(mSegments.begin(), mSegments.end());
    markAllDirty();
}

void Path::markAllDirty() {
    markDirty();
    for (Line* segment : mSegments) segment->markDirty();
}

// For edits made through the pointers from segments(), which the path itself does not notice. An
// index past the end still marks the path dirty.
void Path::markSegmentDirty(size_t n) {
    if (n < mSegments.size()) mSegments[n]->markDirty();
    markDirty();
}

}  // namespace KYVideoEngine::Core
