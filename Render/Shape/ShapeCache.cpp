/*
 * Turns a drawable's shape into flattened points with join data and writes the resulting vertices
 * into a block of the vertex buffer that the drawable owns. The steps depend on each other:
 * takeShape() stores the shape that flattenShape() reads, flattenShape() measures the segments
 * that computeJoins() works from, and allocateBlock() provides the range that putVertex() fills.
 * Vertex indices are positions in the owner's whole buffer, not in the block.
 */
#include "Render/Shape/ShapeCache.h"

#include <algorithm>
#include <cstdint>

#include "Render/Core/MathUtils.h"
#include "Render/Shape/DrawableShape.h"
#include "Render/Shape/FlattenShape.h"
#include "Render/Shape/Shape.h"
#include "Render/Shape/StrokeJoin.h"

namespace KYVideoEngine::Core {

// mFlatten has to be declared ahead of mPoints and mPaths in the class, because members are
// initialised in declaration order and both are taken from it.
ShapeCache::ShapeCache(DrawableShape* owner)
    : mOwner(owner), mFlatten(new FlattenShape()), mPoints(mFlatten->points()), mPaths(mFlatten->paths()) {}

ShapeCache::~ShapeCache() {
    // The block goes back to the owner's buffer, so the owner must outlive this cache.
    mOwner->vertexBuffer().release(&mRange);
    delete mFlatten;
}

// Builds nothing and reports no change.
bool ShapeCache::update(bool /*force*/) {
    return false;
}

std::vector<ShapeBufferVertex>& ShapeCache::vertices() {
    return mOwner->vertexBuffer().vertices();
}

Rect ShapeCache::bounds() {
    // A default Rect stands for bounds not yet known; the shape's own bounds are then taken and
    // kept until clearGeometry() resets them.
    if (mBounds == Rect() && mOwner->shape()) mBounds = mOwner->shape()->bounds();
    return mBounds;
}

void ShapeCache::measureSegments() {
    // The flattening already dropped a last point lying on the first.
    for (PathCache& path : mPaths) {
        if (path.count <= 0) continue;
        PathFlattenPoint* pts = &mPoints[static_cast<size_t>(path.first)];
        for (int j = 0; j < path.count; ++j) {
            // Each point stores the segment that leaves it. Starting with the last point as p0
            // covers the closing segment back to the first.
            PathFlattenPoint& p0 = pts[j == 0 ? path.count - 1 : j - 1];
            const PathFlattenPoint& p1 = pts[j];
            p0.dx = p1.x - p0.x;
            p0.dy = p1.y - p0.y;
            p0.length = normalizeXY(p0.dx, p0.dy);
        }
    }
}

// Gives each point its extrusion vector and its turn and bevel flags. The averaged normal is
// divided by its squared length so that offsetting by w keeps both edges w away: normals (1, 0)
// and (0, 1) average to (0.5, 0.5), dmr2 is 0.5, and the result is (1, 1).
void ShapeCache::computeJoins(float w, int join, float miterLimit) {
    const float iw = w > 0.0f ? 1.0f / w : 0.0f;
    const bool roundOrBevel =
        join == static_cast<int>(StrokeJoin::Bevel) || join == static_cast<int>(StrokeJoin::Round);
    for (PathCache& path : mPaths) {
        PathFlattenPoint* pts = path.count > 0 ? &mPoints[static_cast<size_t>(path.first)] : nullptr;
        path.bevelCount = 0;
        int leftTurns = 0;
        for (int j = 0; j < path.count; ++j) {
            const PathFlattenPoint& p0 = pts[j == 0 ? path.count - 1 : j - 1];
            PathFlattenPoint& p1 = pts[j];
            const Vec2 dl0 = leftNormal(p0);
            const Vec2 dl1 = leftNormal(p1);
            p1.dmx = (dl0.x() + dl1.x()) * 0.5f;
            p1.dmy = (dl0.y() + dl1.y()) * 0.5f;
            const float dmr2 = p1.dmx * p1.dmx + p1.dmy * p1.dmy;
            // Where the path doubles back the normals nearly cancel; the vector is then left tiny,
            // and elsewhere the factor is capped at 600.
            if (dmr2 > 0.000001f) {
                const float s = minf(1.0f / dmr2, 600.0f);
                p1.dmx *= s;
                p1.dmy *= s;
            }
            // Keeps the corner mark and drops the flags of an earlier run, so joins can be
            // computed again with other settings.
            p1.flags &= PathFlattenPoint::Corner;
            if (p1.dx * p0.dy - p0.dx * p1.dy > 0.0f) {
                p1.flags |= PathFlattenPoint::LeftTurn;
                ++leftTurns;
            }
            // The shorter neighbouring segment measured in widths. With w = 10 and a length of 20
            // the limit is 2, and the inner side is bevelled once dmr2 falls below 0.25, where the
            // mitre would reach further than that segment.
            const float limit = maxf(1.01f, minf(p0.length, p1.length) * iw);
            if (dmr2 * limit * limit < 1.0f) p1.flags |= PathFlattenPoint::InnerBevel;
            if ((p1.flags & PathFlattenPoint::Corner) &&
                (dmr2 * miterLimit * miterLimit < 1.0f || roundOrBevel))
                p1.flags |= PathFlattenPoint::Bevel;
            if (p1.flags & (PathFlattenPoint::Bevel | PathFlattenPoint::InnerBevel)) ++path.bevelCount;
        }
        // One straight-through point is enough to make the path non-convex, since its cross
        // product is zero.
        path.convex = leftTurns == path.count;
    }
}

// An inner bevel gives two points, one off each segment; otherwise both are the same mitre point.
// A negative w selects the right side.
std::pair<Vec2, Vec2> ShapeCache::bevelCorner(bool inner, const PathFlattenPoint& p0,
                                              const PathFlattenPoint& p1, float w) {
    const Vec2 p = position(p1);
    if (inner) return {p + leftNormal(p0) * w, p + leftNormal(p1) * w};
    const Vec2 m = p + extrusion(p1) * w;
    return {m, m};
}

// Writes the join as left and right vertices, 8 with the Bevel flag and 10 without, and returns
// the next free index. The inner side of the turn comes from bevelCorner(); u = 0.5 marks vertices
// on the outline itself.
int ShapeCache::appendBevelJoin(int index, const PathFlattenPoint& p0, const PathFlattenPoint& p1, float lw,
                                float rw, float lu, float ru) {
    const Vec2 p = position(p1);
    const Vec2 dl0 = leftNormal(p0);
    const Vec2 dl1 = leftNormal(p1);
    const bool inner = p1.flags & PathFlattenPoint::InnerBevel;
    const bool bevel = p1.flags & PathFlattenPoint::Bevel;
    if (p1.flags & PathFlattenPoint::LeftTurn) {
        const auto [l0, l1] = bevelCorner(inner, p0, p1, lw);
        index = putVertex(index, l0, lu);
        index = putVertex(index, p - dl0 * rw, ru);
        if (bevel) {
            index = putVertex(index, l0, lu);
            index = putVertex(index, p - dl0 * rw, ru);
            index = putVertex(index, l1, lu);
            index = putVertex(index, p - dl1 * rw, ru);
        } else {
            // Without a bevel the outer side is filled out to the mitre tip, by way of the centre
            // point.
            const Vec2 r0 = p - extrusion(p1) * rw;
            index = putVertex(index, p, 0.5f);
            index = putVertex(index, p - dl0 * rw, ru);
            index = putVertex(index, r0, ru);
            index = putVertex(index, r0, ru);
            index = putVertex(index, p, 0.5f);
            index = putVertex(index, p - dl1 * rw, ru);
        }
        index = putVertex(index, l1, lu);
        return putVertex(index, p - dl1 * rw, ru);
    }
    // The mirror case: the inner side is now the right one, hence the negative width.
    const auto [r0, r1] = bevelCorner(inner, p0, p1, -rw);
    index = putVertex(index, p + dl0 * lw, lu);
    index = putVertex(index, r0, ru);
    if (bevel) {
        index = putVertex(index, p + dl0 * lw, lu);
        index = putVertex(index, r0, ru);
        index = putVertex(index, p + dl1 * lw, lu);
        index = putVertex(index, r1, ru);
    } else {
        const Vec2 l0 = p + extrusion(p1) * lw;
        index = putVertex(index, p + dl0 * lw, lu);
        index = putVertex(index, p, 0.5f);
        index = putVertex(index, l0, lu);
        index = putVertex(index, l0, lu);
        index = putVertex(index, p + dl1 * lw, lu);
        index = putVertex(index, p, 0.5f);
    }
    index = putVertex(index, p + dl1 * lw, lu);
    return putVertex(index, r1, ru);
}

// While seat is true the first vertex starts the box, so the origin is not drawn in by accident.
// Passing the same flag on lets several ranges grow one box.
void ShapeCache::accumulateBounds(int start, int n, Rect& bounds, bool& seat) {
    const std::vector<ShapeBufferVertex>& verts = vertices();
    for (int i = start; i < start + n; ++i) {
        if (i < 0 || static_cast<size_t>(i) >= verts.size()) break;
        const Vec2 p(verts[static_cast<size_t>(i)].x, verts[static_cast<size_t>(i)].y);
        if (seat) {
            bounds = Rect(p.x(), p.y(), 0.0f, 0.0f);
            seat = false;
        } else {
            bounds.expandToInclude(p);
        }
    }
}

int ShapeCache::putVertex(int index, const Vec2& p, float u, float v) {
    const int offset = index - mRange.start();
    // Counts vertices that do not fit as well. In a block of 4 starting at 100, index 105 stores
    // nothing but raises mWritten to 6, above the block's length.
    mWritten = std::max(mWritten, offset + 1);
    std::vector<ShapeBufferVertex>& verts = vertices();
    // Keeps an overrun from writing into neighbouring blocks of the shared buffer.
    if (offset >= 0 && offset < mRange.length() && static_cast<size_t>(index) < verts.size())
        verts[static_cast<size_t>(index)] = ShapeBufferVertex(p.x(), p.y(), u, v);
    return index + 1;
}

int ShapeCache::copyPosition(int index, int from, float u) {
    const std::vector<ShapeBufferVertex>& verts = vertices();
    Vec2 p;
    if (from >= 0 && static_cast<size_t>(from) < verts.size())
        p.set(verts[static_cast<size_t>(from)].x, verts[static_cast<size_t>(from)].y);
    return putVertex(index, p, u);
}

bool ShapeCache::takeShape() {
    mShape = mOwner->shape();
    if (!mShape) return false;
    mShape->update();
    return true;
}

void ShapeCache::clearGeometry() {
    mFlatten->clear();
    // Released before the reset, while mRange still describes the block.
    mOwner->vertexBuffer().release(&mRange);
    mRange = Range();
    mBounds = Rect();
    mWritten = 0;
}

void ShapeCache::flattenShape(float pixelSize) {
    mFlatten->clear();
    mFlatten->build(mShape, pixelSize);
    measureSegments();
    // The old block is given up with the old points; allocateBlock() has to follow before new
    // vertices are written.
    mOwner->vertexBuffer().release(&mRange);
}

void ShapeCache::allocateBlock(int64_t budget) {
    // Clamped in 64 bits first, so that a huge budget cannot wrap in the narrowing.
    mRange.setLength(static_cast<int32_t>(std::min<int64_t>(budget, Range::kToEnd)));
    mOwner->vertexBuffer().allocate(&mRange);
    mWritten = 0;
}

// Asks about the owner's whole buffer, not just this cache's block.
bool ShapeCache::ownerHasVertices() const {
    return mOwner->vertexBuffer().vertexCount() > 0;
}

}  // namespace KYVideoEngine::Core
