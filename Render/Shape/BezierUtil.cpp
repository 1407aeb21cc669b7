/*
 * Answers questions about quadratic and cubic Bezier curves, either as polynomials in t or by
 * cutting curves into halves. Line crossings and inflections first align the control points to a
 * line, which leaves a polynomial whose roots pass one shared 0..1 filter. The curve-to-curve
 * search instead halves both pieces recursively and follows the halves whose boxes overlap.
 * Nothing is kept between calls; lists of results go into vectors the caller supplies.
 */
#include "Render/Shape/BezierUtil.h"

#include <cassert>
#include <cmath>
#include <memory>

#include "Render/Core/MathUtils.h"
#include "Render/Shape/Bezier.h"

namespace KYVideoEngine::Core {
namespace {

// The 24-point Gauss-Legendre rule on -1..1, as plus/minus pairs.
constexpr float kAbscissae[24] = {
    -0.0640568928626056f, 0.0640568928626056f, -0.1911188674736163f, 0.1911188674736163f,
    -0.3150426796961634f, 0.3150426796961634f, -0.4337935076260451f, 0.4337935076260451f,
    -0.5454214713888395f, 0.5454214713888395f, -0.6480936519369756f, 0.6480936519369756f,
    -0.7401241915785544f, 0.7401241915785544f, -0.8200019859739029f, 0.8200019859739029f,
    -0.8864155270044010f, 0.8864155270044010f, -0.9382745520027328f, 0.9382745520027328f,
    -0.9747285559713095f, 0.9747285559713095f, -0.9951872199970214f, 0.9951872199970214f};
// Entry i belongs to abscissa i, so both tables must keep the same order. The weights add up to 2,
// the length of -1..1.
constexpr float kWeights[24] = {
    0.1279381953467522f, 0.1279381953467522f, 0.1258374563468283f, 0.1258374563468283f, 0.1216704729278034f,
    0.1216704729278034f, 0.1155056680537256f, 0.1155056680537256f, 0.1074442701159656f, 0.1074442701159656f,
    0.0976186521041139f, 0.0976186521041139f, 0.0861901615319533f, 0.0861901615319533f, 0.0733464814110803f,
    0.0733464814110803f, 0.0592985849154368f, 0.0592985849154368f, 0.0442774388174198f, 0.0442774388174198f,
    0.0285313886289337f, 0.0285313886289337f, 0.0123412297999872f, 0.0123412297999872f};

// Pieces smaller than this (width + height of both boxes) count as a crossing.
constexpr float kPairStopSize = 0.5f;
constexpr float kPairScale = 100000.0f;
// Bounds of one pair search. Two pieces that coincide along their length keep
// overlapping at every level, so without them the halving would double its
// work per level until the pieces are below the stop size.
constexpr int kPairMaxDepth = 32;
constexpr int kPairMaxVisits = 16384;
constexpr size_t kPairMaxResults = 4096;

// NaN fails both comparisons, so roots taken from a negative square root are dropped here.
bool inUnitRange(float t) {
    return t >= 0.0f && t <= 1.0f;
}

void appendIfInUnitRange(float t, std::vector<float>* out) {
    if (inUnitRange(t)) out->push_back(t);
}

// Shared by the whole recursion, so visits bounds the total work over all branches.
struct PairSearch {
    std::vector<Vec2>* out;
    int visits = 0;
};

// A midpoint below 0.00001 snaps to exactly 0: 0.000004 scales to 0.4, which is under 1.
// Neighbouring pieces can report the same crossing, hence the search through earlier results.
void appendCrossing(Line* a, Line* b, std::vector<Vec2>* out) {
    float m1 = kPairScale * (a->tStart() + a->tEnd()) / 2.0f;
    float m2 = kPairScale * (b->tStart() + b->tEnd()) / 2.0f;
    if (m1 < 1.0f) m1 = 0.0f;
    if (m2 < 1.0f) m2 = 0.0f;
    const Vec2 crossing(m1 / kPairScale, m2 / kPairScale);
    for (const Vec2& known : *out) {
        if (known.fuzzyEquals(crossing, epsilon())) return;
    }
    out->push_back(crossing);
}

// Takes the given pair as overlapping and tests the halves before descending. Once the visit or
// result limit is reached, out keeps what was found so far; the depth limit records the midpoint
// whatever the size of the boxes.
void iteratePair(Line* a, Line* b, int depth, PairSearch& search) {
    if (++search.visits > kPairMaxVisits || search.out->size() >= kPairMaxResults) return;
    const Rect ab = a->bounds();
    const Rect bb = b->bounds();
    if ((ab.width() + ab.height() < kPairStopSize && bb.width() + bb.height() < kPairStopSize) ||
        depth >= kPairMaxDepth) {
        appendCrossing(a, b, search.out);
        return;
    }
    const LinePair as = a->split(0.5f);
    const LinePair bs = b->split(0.5f);
    // split hands over raw halves; these owners free them after the recursion that borrows them
    // through pairs.
    const std::unique_ptr<Line> aL(as.left), aR(as.right), bL(bs.left), bR(bs.right);
    Line* const pairs[4][2] = {
        {aL.get(), bL.get()}, {aL.get(), bR.get()}, {aR.get(), bR.get()}, {aR.get(), bL.get()}};
    bool keep[4];
    for (int i = 0; i < 4; ++i) keep[i] = pairs[i][0]->bounds().intersects(pairs[i][1]->bounds());
    for (int i = 0; i < 4; ++i) {
        if (keep[i]) iteratePair(pairs[i][0], pairs[i][1], depth + 1, search);
    }
}

}  // namespace

// The nodes lie in -1..1 and t in 0..1, so z * node + z maps them and the outer z accounts for the
// halved interval: a constant speed of 10 sums to 20 and gives 10.
float arcLength(BezierDerivative derivative, const Bezier& curve) {
    const float z = 0.5f;
    float sum = 0.0f;
    for (int i = 0; i < 24; ++i) {
        const Vec2 d = derivative(z * kAbscissae[i] + z, curve);
        sum += kWeights[i] * std::sqrt(d.x() * d.x() + d.y() * d.y());
    }
    return z * sum;
}

bool approximately(float a, float b, float precision) {
    return absf(a - b) <= precision;
}

bool between(float v, float lo, float hi) {
    return (lo <= v && v <= hi) || approximately(v, lo, epsilon()) || approximately(v, hi, epsilon());
}

// The cross product keeps the leg lengths while the dot product uses unit legs, so the size isn't
// the angle: legs (2, 0) and (2, 2) give atan2(4, 0.707), about 80 degrees.
float signedAngle(const Vec2& o, const Vec2& a, const Vec2& b) {
    const Vec2 d1 = a - o;
    const Vec2 d2 = b - o;
    const float m1 = d1.length();
    const float m2 = d2.length();
    return std::atan2(d1.x() * d2.y() - d1.y() * d2.x(),
                      (d1.x() / m1) * (d2.x() / m2) + (d1.y() / m1) * (d2.y() / m2));
}

// An empty list gives 2^63 and index 0, so check for one before using the index.
void closestSample(const std::vector<Vec2>& samples, const Vec2& point, float* distance, int* index) {
    float best = 9.223372e18f;  // 2^63
    int bestIndex = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
        const float d = samples[i].distance(point);
        if (d < best) {
            best = d;
            bestIndex = static_cast<int>(i);
        }
    }
    if (distance) *distance = best;
    if (index) *index = bestIndex;
}

// Subtracts p1, then rotates by minus the line's angle: for the line (0, 0)-(0, 2), the point (1,
// 1) becomes (1, -1). out must not be points itself, since it is cleared before they are read.
void alignToLine(const std::vector<Vec2>& points, const Vec2& p1, const Vec2& p2, std::vector<Vec2>* out) {
    if (!out) return;
    const float a = -std::atan2(p2.y() - p1.y(), p2.x() - p1.x());
    const float c = std::cos(a);
    const float s = std::sin(a);
    out->clear();
    out->reserve(points.size());
    for (const Vec2& p : points) {
        const float x = p.x() - p1.x();
        const float y = p.y() - p1.y();
        out->emplace_back(x * c - y * s, x * s + y * c);
    }
}

// Once aligned, a crossing is a zero of the y polynomial. Fewer than three points give no roots;
// beyond four, the rest are ignored.
void lineRoots(const std::vector<Vec2>& points, const Vec2& p1, const Vec2& p2, std::vector<float>* out) {
    if (!out) return;
    out->clear();
    std::vector<Vec2> aligned;
    alignToLine(points, p1, p2, &aligned);
    if (aligned.size() < 3) return;
    if (aligned.size() == 3) {
        const float a = aligned[0].y();
        const float b = aligned[1].y();
        const float c = aligned[2].y();
        const float d = a - 2.0f * b + c;
        if (d != 0.0f) {
            // Roots of d t^2 + 2(b - a) t + a: y values 3, -5, 3 give d = 16 and the roots 0.75
            // and 0.25.
            const float m1 = -std::sqrt(b * b - a * c);
            const float m2 = b - a;
            appendIfInUnitRange(-(m1 + m2) / d, out);
            appendIfInUnitRange(-(-m1 + m2) / d, out);
        } else if (b != c) {
            appendIfInUnitRange((2.0f * b - c) / (2.0f * (b - c)), out);
        }
        return;
    }
    const float pa = aligned[0].y();
    const float pb = aligned[1].y();
    const float pc = aligned[2].y();
    const float pd = aligned[3].y();
    const float d = -pa + 3.0f * pb - 3.0f * pc + pd;
    // Cardano's method: after division by d, t = x - a / 3 turns the equation into x^3 + p x + q =
    // 0, so each root below subtracts a / 3.
    const float a = (3.0f * pa - 6.0f * pb + 3.0f * pc) / d;
    const float b = (3.0f * pb - 3.0f * pa) / d;
    const float c = pa / d;
    const float p = (3.0f * b - a * a) / 3.0f;
    const float p3 = p / 3.0f;
    const float q = (2.0f * a * a * a - 9.0f * a * b + 27.0f * c) / 27.0f;
    const float q2 = q / 2.0f;
    const float discriminant = q2 * q2 + p3 * p3 * p3;
    if (discriminant < 0.0f) {
        // Three real roots, found with cosines. For a = -1.5, b = 0.6875, c = -0.09375, p is
        // -0.0625, q is 0 and phi is pi / 2, so the roots arrive as 0.75, 0.25, 0.5.
        const float mp3 = -p / 3.0f;
        const float r = std::sqrt(mp3 * mp3 * mp3);
        // Rounding can push the quotient slightly past 1, where acos would return NaN.
        const float cosphi = clamp(-q / (2.0f * r), -1.0f, 1.0f);
        const float phi = std::acos(cosphi);
        const float t1 = 2.0f * cubeRoot(r);
        appendIfInUnitRange(t1 * std::cos(phi / 3.0f) - a / 3.0f, out);
        appendIfInUnitRange(t1 * std::cos((phi + twoPi()) / 3.0f) - a / 3.0f, out);
        appendIfInUnitRange(t1 * std::cos((phi + 2.0f * twoPi()) / 3.0f) - a / 3.0f, out);
    } else if (discriminant == 0.0f) {
        const float u1 = q2 < 0.0f ? cubeRoot(-q2) : -cubeRoot(q2);
        appendIfInUnitRange(2.0f * u1 - a / 3.0f, out);
        appendIfInUnitRange(-u1 - a / 3.0f, out);
    } else {
        const float sd = std::sqrt(discriminant);
        const float u1 = cubeRoot(sd - q2);
        const float w1 = cubeRoot(q2 + sd);
        appendIfInUnitRange(u1 - w1 - a / 3.0f, out);
    }
}

// Same formulas as lineRoots, but a quadratic without real roots pushes two NaN values, so callers
// have to filter. Other input sizes leave out empty.
void derivativeRoots(const std::vector<float>& p, std::vector<float>* out) {
    if (!out) return;
    out->clear();
    if (p.size() == 3) {
        const float a = p[0];
        const float b = p[1];
        const float c = p[2];
        const float d = a - 2.0f * b + c;
        if (d != 0.0f) {
            const float m1 = -std::sqrt(b * b - a * c);
            const float m2 = b - a;
            out->push_back(-(m1 + m2) / d);
            out->push_back(-(-m1 + m2) / d);
        } else if (b != c) {
            out->push_back((2.0f * b - c) / (2.0f * (b - c)));
        }
    } else if (p.size() == 2) {
        if (p[0] != p[1]) out->push_back(p[0] / (p[0] - p[1]));
    }
}

// std::pow returns NaN for a negative base with a fractional exponent, so the sign is taken off
// first and put back.
float cubeRoot(float v) {
    if (v < 0.0f) return -std::pow(-v, 0.33333334f);
    return std::pow(v, 0.33333334f);
}

// Entries already in out take part in the duplicate test and count towards kPairMaxResults; pass
// an empty vector for an independent search.
void pairIteration(Line* a, Line* b, std::vector<Vec2>* out) {
    if (!a || !b || !out) return;
    PairSearch search{out};
    iteratePair(a, b, 0, search);
}

// t = 0.25 with n = 2 gives 0.5625 / 0.625 = 0.9.
float chordRatio(float t, int n) {
    assert((n == 2 || n == 3) && "n == 2 || n == 3");
    if (t == 0.0f || t == 1.0f) return t;
    const float e = static_cast<float>(n);
    const float a = std::pow(1.0f - t, e);
    const float b = std::pow(t, e);
    return a / (b + a);
}

float chordRatio(int n) {
    return chordRatio(0.5f, n);
}

// s stays above 0 for t in 0..1. At t = 0.5 the result is 1 for n = 2 and 3 for n = 3.
float hullRatio(float t, int n) {
    assert((n == 2 || n == 3) && "n == 2 || n == 3");
    if (t == 0.0f || t == 1.0f) return t;
    const float e = static_cast<float>(n);
    const float a = std::pow(t, e);
    const float b = std::pow(1.0f - t, e);
    const float s = a + b;
    return absf((s - 1.0f) / s);
}

float hullRatio(int n) {
    return hullRatio(0.5f, n);
}

void findInflections(const std::vector<Vec2>& points, std::vector<float>* out) {
    if (!out) return;
    out->clear();
    if (points.size() < 4) return;
    std::vector<Vec2> q;
    // With the first point at the origin and the fourth on the x axis, the terms with their y
    // values vanish and four products are enough. Aligned points (0, 0), (0, 1), (2, -1), (3, 0)
    // give k2 = 54, k1 = 54, k0 = -36 and the roots 0.457 and -1.457; the filter keeps the first.
    alignToLine({points[0], points[1], points[2], points[3]}, points[0], points[3], &q);
    const float a = q[2].x() * q[1].y();
    const float b = q[3].x() * q[1].y();
    const float c = q[1].x() * q[2].y();
    const float d = q[3].x() * q[2].y();
    const float k2 = 18.0f * (-3.0f * a + 2.0f * b + 3.0f * c - d);
    const float k1 = 18.0f * (3.0f * a - b - 3.0f * c);
    const float k0 = 18.0f * (c - a);
    if (approximately(k2, 0.0f, epsilon())) return;
    const float s = std::sqrt(k1 * k1 - 4.0f * k2 * k0);
    appendIfInUnitRange((s - k1) / (2.0f * k2), out);
    appendIfInUnitRange(-(k1 + s) / (2.0f * k2), out);
}

Bezier* lineAsCubic(const Vec2& a, const Vec2& b) {
    const float dx = (b.x() - a.x()) / 3.0f;
    const float dy = (b.y() - a.y()) / 3.0f;
    return new Bezier(a.x(), a.y(), a.x() + dx, a.y() + dy, a.x() + 2.0f * dx, a.y() + 2.0f * dy, b.x(),
                      b.y());
}

bool intersectLines(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4,
                    Vec2* out) {
    // Lines (0, 0)-(2, 2) and (0, 2)-(2, 0) give m = 0, o = -4, nx = ny = -8 and d = -8, hence (1,
    // 1).
    const float m = x1 * y2 - y1 * x2;
    const float o = x3 * y4 - y3 * x4;
    const float nx = m * (x3 - x4) - (x1 - x2) * o;
    const float ny = m * (y3 - y4) - (y1 - y2) * o;
    const float d = (x1 - x2) * (y3 - y4) - (y1 - y2) * (x3 - x4);
    if (d == 0.0f) return false;
    if (out) out->set(nx / d, ny / d);
    return true;
}

// Null entries are skipped. With nothing to cover, the start values remain and width and height
// come out as -2e8.
Rect boundsOfSegments(const std::vector<Line*>& segments) {
    float minX = 1e8f, minY = 1e8f, maxX = -1e8f, maxY = -1e8f;
    for (Line* segment : segments) {
        if (!segment) continue;
        const Rect b = segment->bounds();
        if (b.x() < minX) minX = b.x();
        if (b.y() < minY) minY = b.y();
        if (b.x() + b.width() > maxX) maxX = b.x() + b.width();
        if (b.y() + b.height() > maxY) maxY = b.y() + b.height();
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace KYVideoEngine::Core
