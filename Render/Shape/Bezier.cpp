/*
 * Evaluates, cuts, edits and intersects quadratic and cubic curve segments. Control points are the
 * source of everything else: rebuildCache derives the derivative lists from them, then the bounds
 * and length from those lists. Sampled points are a separate cache, filled on demand by
 * sampledPoints and dropped by each edit. Intersection work runs through reduce, which cuts a
 * curve into simple pieces that remember their parameter range, then through curveIntersections,
 * which compares pieces whose bounds overlap. Pieces from reduce are raw pointers, and the
 * intersection methods here delete them once the results are collected.
 */
#include "Render/Shape/Bezier.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "Render/Core/MathUtils.h"
#include "Render/Shape/BezierUtil.h"
#include "Render/log/corelog.h"

namespace KYVideoEngine::Core {
namespace {

// A plain function, so that arcLength can call back into the curve for its speed at t.
Vec2 derivativeOf(float t, const Bezier& curve) {
    return curve.derivative(t);
}

std::vector<float> coordinates(const std::vector<Vec2>& points, int axis) {
    std::vector<float> values;
    values.reserve(points.size());
    for (const Vec2& p : points) values.push_back(axis == 0 ? p.x() : p.y());
    return values;
}

// Compares floats exactly. It serves to look for the literal ends 0 and 1, not for nearly equal
// roots.
bool contains(const std::vector<float>& values, float v) {
    return std::find(values.begin(), values.end(), v) != values.end();
}

}  // namespace

Bezier::Bezier(float x0, float y0, float cx, float cy, float x1, float y1) {
    setControlPoints({{x0, y0}, {cx, cy}, {x1, y1}});
}

Bezier::Bezier(float x0, float y0, float c1x, float c1y, float c2x, float c2y, float x1, float y1) {
    setControlPoints({{x0, y0}, {c1x, c1y}, {c2x, c2y}, {x1, y1}});
}

Bezier::Bezier(const Vec2& p0, const Vec2& c, const Vec2& p1) {
    setControlPoints({p0, c, p1});
}

Bezier::Bezier(const Vec2& p0, const Vec2& c1, const Vec2& c2, const Vec2& p1) {
    setControlPoints({p0, c1, c2, p1});
}

Bezier::Bezier(const std::vector<Vec2>& pts) {
    if (pts.size() == 3 || pts.size() == 4) {
        setControlPoints(pts);
        return;
    }
    logWarn("Bezier: %zu control points given, a curve needs three or four", pts.size());
    // Four equal points keep the rule the other methods index by: mPoints holds three or four
    // entries and mType is 2 or 3.
    const Vec2 p = pts.empty() ? Vec2() : pts[0];
    setControlPoints({p, p, p, p});
}

Bezier::~Bezier() = default;

// Reached from the constructors only, so no samples can exist yet and none are cleared. mType must
// be set before ensureValid, because the rebuild reads it.
void Bezier::setControlPoints(std::vector<Vec2> pts) {
    mPoints = std::move(pts);
    mType = static_cast<int>(mPoints.size()) - 1;
    markDirty();
    ensureValid();
}

void Bezier::clearSamples() {
    mSamples.clear();
    // No request can match -1, since sampledPoints raises its count to at least 1, so the next
    // call refills the list.
    mSampleSteps = -1;
}

// The order matters: extrema reads mDerivatives, the bounds need the extrema, and arcLength
// evaluates the derivative. The sample cache is not touched here, so edits have to clear it
// themselves.
void Bezier::rebuildCache() {
    mDerivatives.clear();
    std::vector<Vec2> current = mPoints;
    float k = static_cast<float>(mType);
    while (current.size() > 1) {
        std::vector<Vec2> next;
        next.reserve(current.size() - 1);
        // Each level is the differences of the level above times its degree. A cubic with x values
        // 0, 1, 3, 3 gives 3, 6, 0, then 6, -12, then -18.
        for (size_t j = 0; j + 1 < current.size(); ++j) next.push_back((current[j + 1] - current[j]) * k);
        mDerivatives.push_back(next);
        current = std::move(next);
        k -= 1.0f;
    }
    std::vector<float> xs, ys;
    // The curve can reach its smallest and largest x or y only at an end or where that derivative
    // is zero, so testing those parameters gives tight bounds, unlike the box of the control
    // points.
    extrema(xs, ys, nullptr);
    const Vec2 xRange = axisMinMax(0, &xs);
    const Vec2 yRange = axisMinMax(1, &ys);
    mBounds = Rect(xRange.x(), yRange.x(), xRange.y() - xRange.x(), yRange.y() - yRange.x());
    mLength = arcLength(derivativeOf, *this);
}

Rect Bezier::bounds() {
    ensureValid();
    return mBounds;
}

Vec2 Bezier::pointAt(float t) const {
    // The ends return the stored points exactly, free of rounding, so neighbouring pieces meet in
    // the same point. Other values of t are not clamped.
    if (t == 0.0f) return mPoints.front();
    if (t == 1.0f) return mPoints.back();
    const float mt = 1.0f - t;
    if (mType == 2) {
        const float a = mt * mt, b = 2.0f * mt * t, c = t * t;
        return mPoints[0] * a + mPoints[1] * b + mPoints[2] * c;
    }
    // The Bernstein weights add up to 1; at t = 0.5 they are 0.125, 0.375, 0.375 and 0.125.
    const float a = mt * mt * mt, b = 3.0f * mt * mt * t, c = 3.0f * mt * t * t, d = t * t * t;
    return mPoints[0] * a + mPoints[1] * b + mPoints[2] * c + mPoints[3] * d;
}

Vec2 Bezier::point(int i) const {
    return Line::point(i);
}

Line* Bezier::clone() {
    return new Bezier(mPoints);
}

// Tests 151 samples rather than the true curve, so a tolerance smaller than the sample spacing can
// miss a point on it. The reported t is the mean over all samples within tolerance: hits at 30, 31
// and 32 give 31 / 150. Without a hit, t is left as it was.
bool Bezier::hitTest(const Vec2& p, float* t, float tolerance) {
    const std::vector<Vec2>& samples = sampledPoints(150);
    float sum = 0.0f;
    int hits = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
        if (samples[i].distance(p) < tolerance) {
            sum += static_cast<float>(i) / 150.0f;
            ++hits;
        }
    }
    if (hits == 0) return false;
    if (t) *t = sum / static_cast<float>(hits);
    return true;
}

Vec2 Bezier::nearestPoint(const Vec2& p, float* t, float* distance) {
    const int l = 150;
    const std::vector<Vec2>& samples = sampledPoints(l);
    float d = 0.0f;
    int m = 0;
    closestSample(samples, p, &d, &m);
    float tt;
    float reported;
    Vec2 result;
    // A closest sample at either end of the curve has no neighbour on one side, so it is taken
    // without refinement.
    if (m == 0 || m == l) {
        tt = static_cast<float>(m) / static_cast<float>(l);
        result = pointAt(tt);
        reported = d;
    } else {
        // The second search covers the two sample intervals around m in steps a tenth as wide. For
        // m = 75 it runs from 74/150 to 76/150 in steps of 1/1500.
        const float t1 = static_cast<float>(m - 1) / static_cast<float>(l);
        const float t2 = static_cast<float>(m + 1) / static_cast<float>(l);
        const float step = 0.1f / static_cast<float>(l);
        // Starting above the coarse distance lets the first probe replace it, so ft and best come
        // from the same probe.
        float best = d + 1.0f;
        float ft = t1;
        for (float s = t1; s < t2 + step; s += step) {
            const float ds = p.distance(pointAt(s));
            if (ds < best) {
                best = ds;
                ft = s;
            }
        }
        tt = ft;
        result = pointAt(ft);
        reported = best;
    }
    if (t) *t = tt;
    if (distance) *distance = reported;
    return result;
}

Vec2 Bezier::normalAt(float t) const {
    const Vec2 d = derivative(t);
    // The tangent turned by a quarter and scaled to length 1: a derivative of (3, 4) gives (-0.8,
    // 0.6).
    return Vec2(-d.y(), d.x()) / d.length();
}

bool Bezier::boundsOverlap(Line* other) {
    return Line::boundsOverlap(other);
}

float Bezier::length() {
    ensureValid();
    return mLength;
}

LinePair Bezier::split(float t) {
    std::vector<Vec2> q;
    hull(t, &q);
    Bezier* left;
    Bezier* right;
    // hull lists the control points first, then each round of interpolation, ending with the point
    // at t. The left half takes the first point of every round, the right half the last ones in
    // reverse order, and both share the final point, q[5] or q[9].
    if (mType == 2) {
        left = new Bezier(q[0], q[3], q[5]);
        right = new Bezier(q[5], q[4], q[2]);
    } else {
        left = new Bezier(q[0], q[4], q[7], q[9]);
        right = new Bezier(q[9], q[8], q[6], q[3]);
    }
    // The halves keep their place in the curve this one was cut from: a piece covering 0.5..1
    // split at t = 0.5 gives 0.5..0.75 and 0.75..1.
    const float mid = mapRange(t, 0.0f, 1.0f, mTStart, mTEnd);
    left->mTStart = mTStart;
    left->mTEnd = mid;
    right->mTStart = mid;
    right->mTEnd = mTEnd;
    return {left, right};
}

void Bezier::hull(float t, std::vector<Vec2>* out) const {
    if (!out) return;
    out->clear();
    out->insert(out->end(), mPoints.begin(), mPoints.end());
    std::vector<Vec2> current = mPoints;
    while (current.size() > 1) {
        std::vector<Vec2> next;
        next.reserve(current.size() - 1);
        for (size_t j = 0; j + 1 < current.size(); ++j) {
            next.push_back(Vec2::lerp(current[j], current[j + 1], t));
            out->push_back(next.back());
        }
        current = std::move(next);
    }
}

void Bezier::transform(const Affine& m) {
    Line::transform(m);
    ensureValid();
    // Samples are stored by step count alone, so stale ones would be returned for the moved curve
    // if they stayed.
    clearSamples();
}

void Bezier::translate(const Vec2& d) {
    if (d.isZero()) return;
    mDerivatives.clear();
    clearSamples();
    Line::translate(d);
    ensureValid();
}

void Bezier::rotate(const Vec2& pivot, float degrees) {
    if (degrees == 0.0f) return;
    mDerivatives.clear();
    clearSamples();
    Line::rotate(pivot, degrees);
    ensureValid();
}

void Bezier::scale(float s) {
    if (s == 1.0f) return;
    mDerivatives.clear();
    clearSamples();
    Line::scale(s);
    ensureValid();
}

// Walks the sampled polyline and answers from the first chord whose x range holds x, so a curve
// that doubles back yields its lowest such t. When none does, -1 means that every sample lies
// right of x and 2 stands for the other cases. With samples at x = 0, 10, 20 and x = 15, the
// second chord is hit halfway: (1 + 0.5) / 2 = 0.75.
float Bezier::tForX(float x, int samples) {
    const std::vector<Vec2>& s = sampledPoints(samples);
    // At least 1, as sampledPoints never returns fewer than two points.
    const size_t n = s.size() - 1;
    bool allRightOfX = true;
    for (size_t i = 1; i <= n; ++i) {
        const Vec2& a = s[i - 1];
        const Vec2& b = s[i];
        if (minf(a.x(), b.x()) <= x && x <= maxf(a.x(), b.x())) {
            const float e = straightTForX(a.x(), b.x(), x);
            return (static_cast<float>(i - 1) + e) / static_cast<float>(n);
        }
        if (!(x < a.x() && x < b.x())) allRightOfX = false;
    }
    return allRightOfX ? -1.0f : 2.0f;
}

void Bezier::intersections(Line* other, std::vector<Vec2>* out) {
    if (!out) return;
    if (!other) {
        selfIntersections(out);
        return;
    }
    if (!other->isCurve()) {
        lineIntersections(other->point(0), other->point(1), out);
        return;
    }
    std::vector<Line*> mine, theirs;
    reduce(&mine);
    // The cast relies on isCurve being true only for Bezier objects; a new curved Line type would
    // break it.
    static_cast<Bezier*>(other)->reduce(&theirs);
    // The order of the arguments decides the order of each result: this curve's t first, the
    // other's second.
    curveIntersections(mine, theirs, out);
    for (Line* piece : mine) delete piece;
    for (Line* piece : theirs) delete piece;
}

bool Bezier::isCurve() const {
    return true;
}

const std::vector<Vec2>& Bezier::sampledPoints(int steps) {
    if (steps < 1) steps = 1;
    if (steps == mSampleSteps) return mSamples;
    mSamples.clear();
    mSamples.reserve(static_cast<size_t>(steps) + 1);
    for (int i = 0; i <= steps; ++i)
        mSamples.push_back(pointAt(static_cast<float>(i) / static_cast<float>(steps)));
    mSampleSteps = steps;
    return mSamples;
}

Vec2 Bezier::derivative(float t) const {
    // With no lists built there is no slope to give, so a default Vec2 is returned.
    if (mDerivatives.empty()) return {};
    const std::vector<Vec2>& d = mDerivatives[0];
    const float mt = 1.0f - t;
    // d holds one point fewer than the curve, so the derivative is itself a curve one degree
    // lower: a line for a quadratic, a quadratic for a cubic.
    if (mType == 2) return d[0] * mt + d[1] * t;
    return d[0] * (mt * mt) + d[1] * (2.0f * mt * t) + d[2] * (t * t);
}

void Bezier::extrema(std::vector<float>& xRoots, std::vector<float>& yRoots,
                     std::vector<float>* values) const {
    std::vector<float>* lists[2] = {&xRoots, &yRoots};
    std::vector<float> roots;
    for (int axis = 0; axis < 2; ++axis) {
        std::vector<float>& list = *lists[axis];
        list.clear();
        // A cubic also contributes the zeros of its second derivative. These are not extrema, but
        // they do no harm to the bounds, and they give reduce further places to cut.
        const size_t derivativeCount = mType == 3 ? 2 : 1;
        for (size_t level = 0; level < derivativeCount && level < mDerivatives.size(); ++level) {
            derivativeRoots(coordinates(mDerivatives[level], axis), &roots);
            for (float t : roots) {
                if (t >= 0.0f && t <= 1.0f) list.push_back(t);
            }
        }
    }
    if (!values) return;
    values->assign(xRoots.begin(), xRoots.end());
    values->insert(values->end(), yRoots.begin(), yRoots.end());
    std::sort(values->begin(), values->end());
    values->erase(std::unique(values->begin(), values->end()), values->end());
}

Vec2 Bezier::axisMinMax(int axis, std::vector<float>* ts) const {
    std::vector<float> local;
    // The caller's list is extended in place, so after the call it also holds 0 and 1.
    std::vector<float>& list = ts ? *ts : local;
    if (!contains(list, 0.0f)) list.insert(list.begin(), 0.0f);
    if (!contains(list, 1.0f)) list.push_back(1.0f);
    float lo = floatMax();
    float hi = -floatMax();
    for (float t : list) {
        const Vec2 p = pointAt(t);
        const float v = axis == 0 ? p.x() : p.y();
        if (v < lo) lo = v;
        if (v > hi) hi = v;
    }
    return {lo, hi};
}

// Simple means bent little enough for the intersection search: a cubic's two handles must not lie
// on opposite sides of the chord, and the normals at the ends must differ by less than 60 degrees.
bool Bezier::isSimple() const {
    if (mType == 3) {
        const float a1 = signedAngle(mPoints[0], mPoints[3], mPoints[1]);
        const float a2 = signedAngle(mPoints[0], mPoints[3], mPoints[2]);
        if ((a1 > 0.0f && a2 < 0.0f) || (a1 < 0.0f && a2 > 0.0f)) return false;
    }
    const Vec2 na = normalAt(0.0f);
    const Vec2 nb = normalAt(1.0f);
    // Rounding can push the dot of two unit normals just past 1, where acos
    // has no value; a not-a-number dot (a zero derivative) stays one.
    const float cosine = clamp(na.dot(nb), -1.0f, 1.0f);
    // A not-a-number angle fails this comparison, so a curve with a zero derivative at an end
    // counts as not simple.
    return absf(std::acos(cosine)) < pi() / 3.0f;
}

void Bezier::reduce(std::vector<Line*>* out) {
    if (!out) return;
    out->clear();
    std::vector<float> xs, ys, values;
    extrema(xs, ys, &values);
    if (!contains(values, 0.0f)) values.insert(values.begin(), 0.0f);
    if (!contains(values, 1.0f)) values.push_back(1.0f);

    // These first cuts, at the extrema, are temporary; the unique pointers free them on the early
    // return below too.
    std::vector<std::unique_ptr<Line>> firstPass;
    for (size_t i = 0; i + 1 < values.size(); ++i) {
        Line* piece = subSegment(values[i], values[i + 1]);
        // The ranges are given in this curve's own 0..1, whatever part of a larger curve it covers
        // itself.
        piece->setTStart(values[i]);
        piece->setTEnd(values[i + 1]);
        firstPass.emplace_back(piece);
    }

    for (const std::unique_ptr<Line>& piece : firstPass) {
        const float pStart = piece->tStart();
        const float pEnd = piece->tEnd();
        float t1 = 0.0f;
        float t2 = 0.0f;
        while (t2 < 1.0f) {
            // Grows the stretch from t1 by 0.01 at a time until it stops being simple, then keeps
            // the last length that was. Passing 1.01 ends both loops and leaves the rest of the
            // piece to the tail step.
            for (float f = t1;;) {
                t2 = f + 0.01f;
                if (t2 > 1.01f) break;
                const std::unique_ptr<Line> candidate(piece->subSegment(t1, t2));
                if (static_cast<Bezier*>(candidate.get())->isSimple()) {
                    f = t2;
                    continue;
                }
                t2 -= 0.01f;
                // Even the shortest stretch was not simple, so no progress is possible and the
                // loop would never end. Pieces already in out stay there.
                if (absf(t1 - t2) < 0.01f) return;
                Line* kept = piece->subSegment(t1, t2);
                // The stretch is measured within the piece and mapped to the whole curve: 0..0.34
                // of a piece covering 0.5..1 becomes 0.5..0.67.
                kept->setTStart(mapRange(t1, 0.0f, 1.0f, pStart, pEnd));
                kept->setTEnd(mapRange(t2, 0.0f, 1.0f, pStart, pEnd));
                out->push_back(kept);
                t1 = t2;
                break;
            }
        }
        // The tail from the last cut to the end of the piece was found simple while growing but
        // not yet stored.
        if (t1 < 1.0f) {
            Line* kept = piece->subSegment(t1, 1.0f);
            kept->setTStart(mapRange(t1, 0.0f, 1.0f, pStart, pEnd));
            kept->setTEnd(pEnd);
            out->push_back(kept);
        }
    }
}

void Bezier::lineIntersections(const Vec2& a, const Vec2& b, std::vector<Vec2>* out) {
    if (!out) return;
    const Vec2 lo(minf(a.x(), b.x()), minf(a.y(), b.y()));
    const Vec2 hi(maxf(a.x(), b.x()), maxf(a.y(), b.y()));
    const float lineLength = a.distance(b);
    std::vector<float> roots;
    lineRoots(mPoints, a, b, &roots);
    for (float t : roots) {
        const Vec2 q = pointAt(t);
        // The roots are tested against the box of a and b, which drops crossings that lie on the
        // line's extension beyond the segment.
        if (!between(q.x(), lo.x(), hi.x()) || !between(q.y(), lo.y(), hi.y())) continue;
        // A line of no length meets the curve at its one point.
        out->emplace_back(t, lineLength > 0.0f ? q.distance(a) / lineLength : 0.0f);
    }
}

void Bezier::curveIntersections(const std::vector<Line*>& a, const std::vector<Line*>& b,
                                std::vector<Vec2>* out) {
    if (!out) return;
    std::vector<std::pair<Line*, Line*>> pairs;
    for (Line* pa : a) {
        for (Line* pb : b) {
            // Comparing the bounds first spares the costly iteration for pairs that cannot meet.
            // The pieces are only borrowed here, and results are appended to whatever out already
            // holds.
            if (pa && pb && pa->boundsOverlap(pb)) pairs.emplace_back(pa, pb);
        }
    }
    for (const auto& [pa, pb] : pairs) {
        std::vector<Vec2> found;
        pairIteration(pa, pb, &found);
        out->insert(out->end(), found.begin(), found.end());
    }
}

void Bezier::selfIntersections(std::vector<Vec2>* out) {
    if (!out) return;
    std::vector<Line*> pieces;
    reduce(&pieces);
    // Neighbouring pieces share an end point, which would count as a crossing, so each piece is
    // compared from the second one after it on. Five pieces give 0 with 2, 3, 4, then 1 with 3, 4,
    // then 2 with 4; fewer than three give nothing.
    for (size_t i = 0; i + 2 < pieces.size(); ++i) {
        const std::vector<Line*> later(pieces.begin() + static_cast<std::ptrdiff_t>(i) + 2, pieces.end());
        curveIntersections({pieces[i]}, later, out);
    }
    for (Line* piece : pieces) delete piece;
}

Bezier* Bezier::quadraticThroughPoints(const Vec2& start, const Vec2& through, const Vec2& end, float t) {
    // At t = 0 or 1 the point to pass through is itself an end of the curve, so it replaces start
    // or end and the construction is skipped.
    if (t == 0.0f) return new Bezier(through, through, end);
    if (t == 1.0f) return new Bezier(start, through, through);
    Vec2 a, b, c;
    constructionPoints(2, start, through, end, &a, &b, &c, t);
    return new Bezier(start, a, end);
}

// Runs de Casteljau's scheme backwards. Needs t strictly between 0 and 1 and start apart from end,
// since it divides by t, 1 - t and the chord length.
Bezier* Bezier::cubicThroughPoints(const Vec2& start, const Vec2& through, const Vec2& end, float t) {
    Vec2 a, b, c;
    constructionPoints(3, start, through, end, &a, &b, &c, t);
    const float d1 = through.distance(c);
    // This ratio makes through the point at t between e1 and e2: with t = 0.25 and d1 = 2, d2 is
    // 6, and 0.75 * -2 + 0.25 * 6 = 0.
    const float d2 = d1 * (1.0f - t) / t;
    const float chord = start.distance(end);
    const Vec2 l((end.x() - start.x()) / chord, (end.y() - start.y()) / chord);
    const Vec2 e1 = through - l * d1;
    const Vec2 e2 = through + l * d2;
    // Each line undoes one interpolation: e1 and e2 lie between a and the w points, and these lie
    // between the end points and the control points sought.
    const Vec2 w1 = a + (e1 - a) / (1.0f - t);
    const Vec2 w2 = a + (e2 - a) / t;
    const Vec2 c1 = start + (w1 - start) / t;
    const Vec2 c2 = end + (w2 - end) / (1.0f - t);
    return new Bezier(start, c1, c2, end);
}

void Bezier::constructionPoints(int n, Vec2 start, Vec2 through, Vec2 end, Vec2* a, Vec2* b, Vec2* c,
                                float t) {
    const float u = chordRatio(t, n);
    const Vec2 cp(u * start.x() + (1.0f - u) * end.x(), u * start.y() + (1.0f - u) * end.y());
    const float s = hullRatio(t, n);
    // Extends the line from the chord point cp through the given point by 1 / s of their distance.
    // With s = 1, cp (0, 0) and through (2, 3) give (4, 6).
    const Vec2 ap(through.x() + (through.x() - cp.x()) / s, through.y() + (through.y() - cp.y()) / s);
    if (a) *a = ap;
    if (b) *b = through;
    if (c) *c = cp;
}

Bezier* Bezier::elevateDegree() const {
    if (mType != 2) return nullptr;
    const float k = static_cast<float>(mPoints.size());
    std::vector<Vec2> raised{mPoints[0]};
    for (size_t i = 1; i < mPoints.size(); ++i) {
        const float fi = static_cast<float>(i);
        // With k = 3 the inner points become 1/3 P0 + 2/3 P1 and 2/3 P1 + 1/3 P2, which trace the
        // same curve.
        raised.push_back(mPoints[i] * ((k - fi) / k) + mPoints[i - 1] * (fi / k));
    }
    raised.push_back(mPoints.back());
    return new Bezier(raised);
}

bool Bezier::isClockwise() const {
    // Only the first handle is compared with the chord, so an S-shaped cubic is judged by its
    // start, and a straight one gives false.
    return signedAngle(mPoints[0], mPoints[static_cast<size_t>(mType)], mPoints[1]) > 0.0f;
}

void Bezier::findInflections(std::vector<float>* out) const {
    // The qualifier is needed: inside the class the member's name hides the free function.
    Core::findInflections(mPoints, out);
}

}  // namespace KYVideoEngine::Core
