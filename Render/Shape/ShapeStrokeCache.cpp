/*
 * Builds a stroke as one triangle strip per path. update() settles the widths, flattens the shape,
 * computes the joins for the half width, sizes the block and walks the paths; the append methods
 * each write from an index on and return the next free one. The coordinate u is 0 or 1 on the
 * edges and 0.5 on the centre line. Whoever changes how many vertices a join or cap writes must
 * change the budget in update() too, since vertices beyond the block are not written.
 */
#include "Render/Shape/ShapeStrokeCache.h"

#include <cmath>
#include <cstdint>

#include "Render/Core/MathUtils.h"
#include "Render/Shape/DrawableShape.h"
#include "Render/Shape/StrokeCap.h"
#include "Render/Shape/StrokeJoin.h"

namespace KYVideoEngine::Core {
namespace {

Vec2 direction(const Vec2& from, const Vec2& to) {
    float dx = to.x() - from.x();
    float dy = to.y() - from.y();
    normalizeXY(dx, dy);
    return {dx, dy};
}

}  // namespace

ShapeStrokeCache::ShapeStrokeCache(DrawableShape* owner) : ShapeCache(owner) {}

// The step da is the angle at which straight segments stray from the arc by about the tolerance.
// Radius 2.5, tolerance 0.25 and a half turn: da is about 0.86, the quotient about 3.7, the result
// 4. Callers divide by the count minus one, so it must not fall below 2.
int ShapeStrokeCache::arcDivisions(float radius, float arc, float tolerance) {
    const float da = std::acos(radius / (radius + tolerance)) * 2.0f;
    const float n = std::ceil(arc / da);
    // Compared as floats first: a tolerance too fine for the radius gives an
    // infinite count, and not-a-number counts as the least.
    if (!(n > 2.0f)) return 2;
    if (n > static_cast<float>(kMaxArcDivisions)) return kMaxArcDivisions;
    return static_cast<int>(n);
}

bool ShapeStrokeCache::update(bool force) {
    const float requested = mOwner->strokeWidth();
    // A negative or not-a-number width fails the comparison and becomes 0. The fringe width is
    // then the least a stroke can have: 0.25 at a pixel size of 1 is drawn as 1. Both widths are
    // settled before the returns below, as the painter derives its multiplier from them.
    mStrokeWidth = requested >= 0.0f ? minf(requested, kMaxStrokeWidth) : 0.0f;
    const float pixelSize = mOwner->pixelSize();
    mFringeWidth = 1.0f * pixelSize;
    if (mFringeWidth > mStrokeWidth) mStrokeWidth = mFringeWidth;
    if (!takeShape()) {
        clearGeometry();
        return false;
    }
    if (!force && ownerHasVertices()) return false;
    flattenShape(pixelSize);

    const bool antiAlias = mOwner->antiAlias();
    const float aa = 1.0f * pixelSize;
    // Half the stroke plus, with anti-aliasing, half a fringe for the soft edge: width 4 at a
    // pixel size of 1 gives 2.5.
    const float w = antiAlias ? mStrokeWidth * 0.5f + mFringeWidth * 0.5f : mStrokeWidth * 0.5f;
    const int ncap = arcDivisions(w, pi(), 0.25f * pixelSize);
    const int join = mOwner->lineJoin();
    const int cap = mOwner->lineCap();
    computeJoins(w, join, mOwner->miterLimit());

    // A bevelled point may add 2 * k vertices. A round join writes a pair at each end and at most
    // ncap pairs between, which is 2 * (ncap + 2).
    const int64_t k = join == static_cast<int>(StrokeJoin::Round) ? ncap + 2 : 5;
    int64_t budget = 0;
    for (const PathCache& path : mPaths) {
        budget += (path.count + path.bevelCount * k) * 2 + 2;
        // Both caps together: round ones take 2 * ncap + 2 each; square ones take 8 at the start
        // and 10 at the end, and the 18 also cover butt caps with 4 each.
        if (!path.closed) budget += cap == static_cast<int>(StrokeCap::Round) ? 4 * ncap + 4 : 18;
    }
    allocateBlock(budget);

    const int base = mRange.start();
    int index = base;
    // p0 must be the point before p1, because the joins read the incoming segment's direction from
    // it.
    const auto appendPoint = [&](const PathFlattenPoint& p0, const PathFlattenPoint& p1) {
        if (p1.flags & (PathFlattenPoint::Bevel | PathFlattenPoint::InnerBevel)) {
            if (join == static_cast<int>(StrokeJoin::Round)) {
                index = appendRoundJoin(index, p0, p1, w, w, 0.0f, 1.0f, ncap);
            } else {
                index = appendBevelJoin(index, p0, p1, w, w, 0.0f, 1.0f);
            }
            return;
        }
        index = putVertex(index, position(p1) + extrusion(p1) * w, 0.0f);
        index = putVertex(index, position(p1) - extrusion(p1) * w, 1.0f);
    };
    for (PathCache& path : mPaths) {
        const PathFlattenPoint* pts = path.count > 0 ? &mPoints[static_cast<size_t>(path.first)] : nullptr;
        const int runStart = index;
        if (path.closed) {
            for (int j = 0; j < path.count; ++j) appendPoint(pts[j == 0 ? path.count - 1 : j - 1], pts[j]);
            // The band closes on its first two vertices; a path without points
            // has none to close on and adds nothing.
            if (index - runStart >= 2) {
                index = copyPosition(index, runStart, 0.0f);
                index = copyPosition(index, runStart + 1, 1.0f);
            }
        } else if (path.count >= 2) {
            // The end points get caps instead of joins, so the loop runs from 1 to count - 2. The
            // start's direction points into the path and the end's out of it, which is why the
            // start caps subtract t and the end caps add it. A single point gives no direction and
            // adds nothing.
            const Vec2 start = position(pts[0]);
            index = appendCapStart(index, cap, start, direction(start, position(pts[1])), w, aa, ncap);
            for (int j = 1; j < path.count - 1; ++j) appendPoint(pts[j - 1], pts[j]);
            const Vec2 end = position(pts[path.count - 1]);
            index = appendCapEnd(index, cap, end, direction(position(pts[path.count - 2]), end), w, aa, ncap);
        }
        // The painter's vertex count adds fill and stroke runs, so the fill run has to be empty
        // here.
        path.fillOffset = 0;
        path.fillCount = 0;
        path.strokeOffset = runStart - base;
        path.strokeCount = index - runStart;
    }

    Rect bounds;
    bool seat = true;
    for (const PathCache& path : mPaths)
        accumulateBounds(base + path.strokeOffset, path.strokeCount, bounds, seat);
    mBounds = bounds;
    return true;
}

int ShapeStrokeCache::appendCapStart(int index, int cap, const Vec2& p, const Vec2& t, float w, float aa,
                                     int ncap) {
    // A value that names no cap ends like a butt cap, which the budget allows for.
    if (cap == static_cast<int>(StrokeCap::Round)) return appendRoundCapStart(index, p, t, w, ncap);
    if (cap == static_cast<int>(StrokeCap::Square)) return appendSquareCapStart(index, p, t, w);
    return appendButtCapStart(index, p, t, w, 0.0f, aa);
}

int ShapeStrokeCache::appendCapEnd(int index, int cap, const Vec2& p, const Vec2& t, float w, float aa,
                                   int ncap) {
    if (cap == static_cast<int>(StrokeCap::Round)) return appendRoundCapEnd(index, p, t, w, ncap);
    if (cap == static_cast<int>(StrokeCap::Square)) return appendSquareCapEnd(index, p, t, w);
    return appendButtCapEnd(index, p, t, w, 0.0f, aa);
}

// One side of the join gets the two corner points, the other an arc around p. A strip has no fixed
// centre, so p is written again at u 0.5 for each arc point.
int ShapeStrokeCache::appendRoundJoin(int index, const PathFlattenPoint& p0, const PathFlattenPoint& p1,
                                      float lw, float rw, float lu, float ru, int ncap) {
    const Vec2 p = position(p1);
    const Vec2 dl0 = leftNormal(p0);
    const Vec2 dl1 = leftNormal(p1);
    const bool inner = p1.flags & PathFlattenPoint::InnerBevel;
    const auto divisions = [ncap](float sweep) {
        // A share of the half-turn count: ncap 9 and a quarter turn give 4.5, rounded up to 5. The
        // upper limit keeps the join within its budget even if the sweep exceeds pi, and the lower
        // one keeps n - 1 above 0.
        const float n = std::ceil(sweep / pi() * static_cast<float>(ncap));
        if (!(n > 2.0f)) return 2;
        return n > static_cast<float>(ncap) ? ncap : static_cast<int>(n);
    };
    if (p1.flags & PathFlattenPoint::LeftTurn) {
        const auto [l0, l1] = bevelCorner(inner, p0, p1, lw);
        const float a0 = std::atan2(-dl0.y(), -dl0.x());
        float a1 = std::atan2(-dl1.y(), -dl1.x());
        // atan2 wraps at pi, so the end angle is shifted to keep the arc running downwards: -3.0
        // to 3.0 becomes -3.0 to about -3.28, a sweep of 0.28 instead of almost a full turn.
        if (a1 > a0) a1 -= twoPi();
        index = putVertex(index, l0, lu);
        index = putVertex(index, p - dl0 * rw, ru);
        const int n = divisions(a0 - a1);
        for (int i = 0; i < n; ++i) {
            const float u = static_cast<float>(i) / static_cast<float>(n - 1);
            const float a = a0 + u * (a1 - a0);
            index = putVertex(index, p, 0.5f);
            index = putVertex(index, p + Vec2(std::cos(a), std::sin(a)) * rw, ru);
        }
        index = putVertex(index, l1, lu);
        return putVertex(index, p - dl1 * rw, ru);
    }
    const auto [r0, r1] = bevelCorner(inner, p0, p1, -rw);
    const float a0 = std::atan2(dl0.y(), dl0.x());
    float a1 = std::atan2(dl1.y(), dl1.x());
    // The mirror case, with the arc running upwards: 3.0 to -3.0 becomes 3.0 to about 3.28.
    if (a1 < a0) a1 += twoPi();
    index = putVertex(index, p + dl0 * rw, lu);
    index = putVertex(index, r0, ru);
    const int n = divisions(a1 - a0);
    for (int i = 0; i < n; ++i) {
        const float u = static_cast<float>(i) / static_cast<float>(n - 1);
        const float a = a0 + u * (a1 - a0);
        index = putVertex(index, p + Vec2(std::cos(a), std::sin(a)) * lw, lu);
        index = putVertex(index, p, 0.5f);
    }
    index = putVertex(index, p + dl1 * rw, lu);
    return putVertex(index, r1, ru);
}

// The third coordinate argument rises from 0 on the outer pair to 1 on the inner one, which gives
// the end its fade. With p (0, 0), t (1, 0), w 2, d 0 and aa 1 the pairs lie at x -1 and x 0, each
// at y -2 and y 2.
int ShapeStrokeCache::appendButtCapStart(int index, const Vec2& p, const Vec2& t, float w, float d,
                                         float aa) {
    const Vec2 q = p - t * d;
    const Vec2 n(t.y(), -t.x());
    index = putVertex(index, q + n * w - t * aa, 0.0f, 0.0f);
    index = putVertex(index, q - n * w - t * aa, 1.0f, 0.0f);
    index = putVertex(index, q + n * w, 0.0f);
    return putVertex(index, q - n * w, 1.0f);
}

// Here the strip arrives from the path, so the full pair comes first and the faded pair last.
int ShapeStrokeCache::appendButtCapEnd(int index, const Vec2& p, const Vec2& t, float w, float d, float aa) {
    const Vec2 q = p + t * d;
    const Vec2 n(t.y(), -t.x());
    index = putVertex(index, q + n * w, 0.0f);
    index = putVertex(index, q - n * w, 1.0f);
    index = putVertex(index, q + n * w + t * aa, 0.0f, 0.0f);
    return putVertex(index, q - n * w + t * aa, 1.0f, 0.0f);
}

// A fan around p written as a strip, with the outline at u 0 so that the three outer sides share
// one edge value. The last two vertices are in line with p, so the minus side changes from u 0 to
// u 1, as the path's band needs, within a triangle without area.
int ShapeStrokeCache::appendSquareCapStart(int index, const Vec2& p, const Vec2& t, float w) {
    const Vec2 n(t.y(), -t.x());
    index = putVertex(index, p - n * w, 0.0f);
    index = putVertex(index, p, 0.5f);
    index = putVertex(index, p - n * w - t * w, 0.0f);
    index = putVertex(index, p, 0.5f);
    index = putVertex(index, p + n * w - t * w, 0.0f);
    index = putVertex(index, p, 0.5f);
    index = putVertex(index, p + n * w, 0.0f);
    return putVertex(index, p - n * w, 1.0f);
}

// The first pair ends the path's band at u 0 and 1. The minus side is then repeated at u 0 to
// begin the fan, which goes round by the far corners to the plus side.
int ShapeStrokeCache::appendSquareCapEnd(int index, const Vec2& p, const Vec2& t, float w) {
    const Vec2 n(t.y(), -t.x());
    index = putVertex(index, p + n * w, 0.0f);
    index = putVertex(index, p - n * w, 1.0f);
    index = putVertex(index, p, 0.5f);
    index = putVertex(index, p - n * w, 0.0f);
    index = putVertex(index, p, 0.5f);
    index = putVertex(index, p - n * w + t * w, 0.0f);
    index = putVertex(index, p, 0.5f);
    index = putVertex(index, p + n * w + t * w, 0.0f);
    index = putVertex(index, p, 0.5f);
    return putVertex(index, p + n * w, 0.0f);
}

// The angle runs a half turn from the minus side, through the point w behind p, to the plus side:
// ncap 3 gives 0, pi / 2 and pi. The closing pair then starts the path's band.
int ShapeStrokeCache::appendRoundCapStart(int index, const Vec2& p, const Vec2& t, float w, int ncap) {
    const Vec2 n(t.y(), -t.x());
    for (int i = 0; i < ncap; ++i) {
        const float a = static_cast<float>(i) / static_cast<float>(ncap - 1) * pi();
        const float ax = std::cos(a) * w;
        const float ay = std::sin(a) * w;
        index = putVertex(index, p - n * ax - t * ay, 0.0f);
        index = putVertex(index, p, 0.5f);
    }
    index = putVertex(index, p + n * w, 0.0f);
    return putVertex(index, p - n * w, 1.0f);
}

// The band's last pair comes first, then the half circle ahead of p. The centre precedes each arc
// point here, so the strip ends on the outline at the plus side.
int ShapeStrokeCache::appendRoundCapEnd(int index, const Vec2& p, const Vec2& t, float w, int ncap) {
    const Vec2 n(t.y(), -t.x());
    index = putVertex(index, p + n * w, 0.0f);
    index = putVertex(index, p - n * w, 1.0f);
    for (int i = 0; i < ncap; ++i) {
        const float a = static_cast<float>(i) / static_cast<float>(ncap - 1) * pi();
        const float ax = std::cos(a) * w;
        const float ay = std::sin(a) * w;
        index = putVertex(index, p, 0.5f);
        index = putVertex(index, p - n * ax + t * ay, 0.0f);
    }
    return index;
}

}  // namespace KYVideoEngine::Core
