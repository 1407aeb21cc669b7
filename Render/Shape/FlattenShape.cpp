/*
 * Converts the segments of a shape into runs of points in two passes. The first walks each path,
 * adding line ends directly and halving curves recursively, while appendPoint() merges neighbours
 * that coincide. The second removes a repeated closing point and turns each run to the direction
 * its winding asks for. Runs refer to the shared point array by first index and count, and new
 * points go to the last run, so a path must be finished before the next one starts.
 */
#include "Render/Shape/FlattenShape.h"

#include <utility>

#include "Render/Core/MathUtils.h"
#include "Render/Shape/Line.h"
#include "Render/Shape/Path.h"
#include "Render/Shape/Shape.h"
#include "Render/log/corelog.h"

namespace KYVideoEngine::Core {
namespace {

// Levels 0 to 10 do work and a call at level 11 returns at once, so one curve adds at most 1024
// points.
constexpr int kMaxLevel = 10;

bool coincide(float ax, float ay, float bx, float by) {
    const float dx = bx - ax;
    const float dy = by - ay;
    return dx * dx + dy * dy < epsilon() * epsilon();
}

Vec2 mid(const Vec2& a, const Vec2& b) {
    return (a + b) * 0.5f;
}

}  // namespace

FlattenShape::FlattenShape() : mTolerance(defaultTolerance()) {}

FlattenShape::~FlattenShape() = default;

void FlattenShape::clear() {
    mPoints.clear();
    mPaths.clear();
}

// A null or empty shape leaves the arrays untouched. The cut flag is reset for each build, so the
// warning appears at most once per build.
void FlattenShape::build(const Shape* shape, float scale) {
    if (!shape || shape->paths().empty()) return;
    mScale = scale;
    mPointsCut = false;
    for (const Path* path : shape->paths()) {
        const std::vector<Line*>& segments = path->segments();
        if (segments.empty()) continue;
        startPath();
        // Only the first segment gives its start point; each later one is taken to begin where the
        // previous one ended.
        appendPoint(segments.front()->startPoint(), PathFlattenPoint::Corner);
        for (const Line* segment : segments) {
            if (segment->type() == 1) {
                appendPoint(segment->endPoint(), PathFlattenPoint::Corner);
            } else if (segment->type() == 2) {
                subdivideQuadratic(segment->point(0), segment->point(1), segment->point(2), 0,
                                   PathFlattenPoint::Corner);
            } else {
                subdivideCubic(segment->point(0), segment->point(1), segment->point(2), segment->point(3), 0,
                               PathFlattenPoint::Corner);
            }
        }
        setPathWinding(path->winding());
        if (path->isClosed()) markClosed();
    }
    if (mPointsCut)
        logWarn("FlattenShape: more than %zu points; the rest of the curves are drawn as straight steps",
                kMaxPoints);
    // A square drawn as four lines gives five points; the fifth coincides with the first, so the
    // count drops to 4 and the run becomes closed. The dropped point stays in the array, which
    // keeps the first index of every later run valid.
    for (PathCache& cache : mPaths) {
        if (cache.count > 0) {
            const PathFlattenPoint& first = mPoints[static_cast<size_t>(cache.first)];
            const PathFlattenPoint& last = mPoints[static_cast<size_t>(cache.first + cache.count - 1)];
            if (coincide(last.x, last.y, first.x, first.y)) {
                --cache.count;
                cache.closed = true;
            }
        }
        // Fewer than three points enclose no area, so they have no direction to correct.
        if (cache.count > 2) {
            const float area = signedArea(cache.first, cache.count);
            if ((cache.winding == 1 && area < 0.0f) || (cache.winding == 2 && area > 0.0f))
                reversePoints(cache.first, cache.count);
        }
    }
}

void FlattenShape::startPath() {
    mPaths.emplace_back(static_cast<int32_t>(mPoints.size()));
}

void FlattenShape::appendPoint(const Vec2& p, int flags) {
    PathCache& cache = mPaths.back();
    // The count check keeps the first point of a run from merging into the last point of the
    // previous path.
    if (cache.count > 0) {
        PathFlattenPoint& last = mPoints.back();
        if (coincide(last.x, last.y, p.x(), p.y())) {
            // Flags are combined, so a corner that falls on a smooth point remains a corner.
            last.flags |= flags;
            return;
        }
    }
    mPoints.emplace_back(p.x(), p.y(), flags);
    ++cache.count;
}

void FlattenShape::markClosed() {
    if (!mPaths.empty()) mPaths.back().closed = true;
}

void FlattenShape::setPathWinding(int winding) {
    if (!mPaths.empty()) mPaths.back().winding = winding;
}

void FlattenShape::subdivideQuadratic(const Vec2& p1, const Vec2& p2, const Vec2& p3, int level, int flags) {
    if (level > kMaxLevel) return;
    if (mPoints.size() >= kMaxPoints) {
        mPointsCut = true;
        appendPoint(p3, flags);
        return;
    }
    const Vec2 p12 = mid(p1, p2);
    const Vec2 p23 = mid(p2, p3);
    const Vec2 p123 = mid(p12, p23);
    const float dx = p3.x() - p1.x();
    const float dy = p3.y() - p1.y();
    // This is the control point's distance from the chord times the chord length. Dividing the
    // test below by the squared length leaves distance squared < tolerance x scale. For (0,0),
    // (5,1), (10,0), d is 10 and both squares are 100, so the piece is flat once tolerance x scale
    // exceeds 1.
    const float d = absf((p2.x() - p3.x()) * dy - (p2.y() - p3.y()) * dx);
    // When both ends are equal the left side is 0 and the test fails, so a loop is split instead
    // of collapsing to a point.
    if (mTolerance * mScale * (dx * dx + dy * dy) > d * d) {
        appendPoint(p3, flags);
        return;
    }
    // Left before right keeps the points in path order. The split point is inside the curve and
    // gets no flags; only the right half ends where the curve ends.
    subdivideQuadratic(p1, p12, p123, level + 1, 0);
    subdivideQuadratic(p123, p23, p3, level + 1, flags);
}

void FlattenShape::subdivideCubic(const Vec2& p1, const Vec2& p2, const Vec2& p3, const Vec2& p4, int level,
                                  int flags) {
    if (level > kMaxLevel) return;
    if (mPoints.size() >= kMaxPoints) {
        mPointsCut = true;
        appendPoint(p4, flags);
        return;
    }
    const Vec2 p12 = mid(p1, p2);
    const Vec2 p23 = mid(p2, p3);
    const Vec2 p34 = mid(p3, p4);
    const Vec2 p123 = mid(p12, p23);
    const Vec2 p234 = mid(p23, p34);
    const Vec2 p1234 = mid(p123, p234);
    const float dx = p4.x() - p1.x();
    const float dy = p4.y() - p1.y();
    const float d2 = absf((p2.x() - p4.x()) * dy - (p2.y() - p4.y()) * dx);
    const float d3 = absf((p3.x() - p4.x()) * dy - (p3.y() - p4.y()) * dx);
    // The two handle distances are added before squaring: handles 1 and 2 away from the chord need
    // tolerance x scale above 9.
    if (mTolerance * mScale * (dx * dx + dy * dy) > (d2 + d3) * (d2 + d3)) {
        appendPoint(p4, flags);
        return;
    }
    subdivideCubic(p1, p12, p123, p1234, level + 1, 0);
    subdivideCubic(p1234, p234, p34, p4, level + 1, flags);
}

// Sums a fan of triangles around the first point. The run (0,0), (0,1), (1,1), (1,0) gives +1, and
// the same points in reverse give -1.
float FlattenShape::signedArea(int first, int count) const {
    const PathFlattenPoint& a = mPoints[static_cast<size_t>(first)];
    float area = 0.0f;
    for (int i = 2; i < count; ++i) {
        const PathFlattenPoint& b = mPoints[static_cast<size_t>(first + i - 1)];
        const PathFlattenPoint& c = mPoints[static_cast<size_t>(first + i)];
        area += (c.x - a.x) * (b.y - a.y) - (b.x - a.x) * (c.y - a.y);
    }
    return area * 0.5f;
}

// Swaps whole points, so flags travel with their positions. With five points, 0 and 4 then 1 and 3
// change places and the middle one stays.
void FlattenShape::reversePoints(int first, int count) {
    for (int i = 0; i < count - 1 - i; ++i)
        std::swap(mPoints[static_cast<size_t>(first + i)],
                  mPoints[static_cast<size_t>(first + count - 1 - i)]);
}

}  // namespace KYVideoEngine::Core
