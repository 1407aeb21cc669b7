#pragma once

#include <utility>
#include <vector>

#include "Render/Core/Range.h"
#include "Render/Core/Rect.h"
#include "Render/Core/Vec2.h"
#include "Render/Shape/PathCache.h"
#include "Render/Shape/PathFlattenPoint.h"
#include "Render/Shape/ShapeBufferVertex.h"

namespace KYVideoEngine::Core {

class DrawableShape;
class FlattenShape;
class Shape;

// Base of the fill and stroke geometry of a drawable shape: flattens the
// drawable's shape, works out the joins of the outline and writes triangle
// vertices into one block (range) of the drawable's vertex buffer. Every
// vertex write is checked against the block, which the vertex budget computed
// before writing sizes; verticesWritten tells how far the last rebuild went.
class ShapeCache {
public:
    explicit ShapeCache(DrawableShape* owner);
    // Releases the block and deletes the flattener; the owner's vertex
    // buffer must still exist.
    virtual ~ShapeCache();
    ShapeCache(const ShapeCache&) = delete;
    ShapeCache& operator=(const ShapeCache&) = delete;

    // Rebuilds and returns true; with force false, returns false without a
    // rebuild when the owner's vertex buffer already holds vertices. Nothing in
    // the base.
    virtual bool update(bool force);

    std::vector<PathCache>& paths() { return mPaths; }
    std::vector<PathFlattenPoint>& points() { return mPoints; }
    std::vector<ShapeBufferVertex>& vertices();
    Range* range() { return &mRange; }
    float fringeWidth() const { return mFringeWidth; }
    float strokeWidth() const { return mStrokeWidth; }
    // The bounds of the last rebuild's vertices; until there are any, those of
    // the owner's shape (kept from then on).
    Rect bounds();
    // Vertices the last rebuild wrote or tried to write past the start of its
    // block; never more than the block's length when the budget holds.
    int verticesWritten() const { return mWritten; }

protected:
    // The direction pass: every point's direction and distance to the next.
    void measureSegments();
    // The join pass for a half width w, a StrokeJoin and a miter limit.
    void computeJoins(float w, int join, float miterLimit);
    static std::pair<Vec2, Vec2> bevelCorner(bool inner, const PathFlattenPoint& p0,
                                             const PathFlattenPoint& p1, float w);
    int appendBevelJoin(int index, const PathFlattenPoint& p0, const PathFlattenPoint& p1, float lw, float rw,
                        float lu, float ru);
    // Grows bounds over vertices start..start + n - 1. While seat is set, the
    // first of them re-seats bounds at its position and clears seat, so runs
    // without vertices never pull the origin in.
    void accumulateBounds(int start, int n, Rect& bounds, bool& seat);
    // Writes one vertex at index when it lies inside the block; returns index + 1.
    int putVertex(int index, const Vec2& p, float u, float v = 1.0f);
    // Copies the position of the vertex at from to a new vertex at index.
    int copyPosition(int index, int from, float u);
    // Refreshes the shape; false when the owner has none.
    bool takeShape();
    // Clears the flattened arrays and the block after the shape went away.
    void clearGeometry();
    // Flattens the shape, measures it and releases the old block.
    void flattenShape(float pixelSize);
    // Allocates a new block of that length at the end of the vertex buffer.
    void allocateBlock(int64_t budget);
    bool ownerHasVertices() const;

    static Vec2 position(const PathFlattenPoint& p) { return {p.x, p.y}; }
    static Vec2 leftNormal(const PathFlattenPoint& p) { return {p.dy, -p.dx}; }
    static Vec2 extrusion(const PathFlattenPoint& p) { return {p.dmx, p.dmy}; }

    Shape* mShape = nullptr;
    DrawableShape* mOwner;
    float mFringeWidth = 0.0f;
    float mStrokeWidth = 0.0f;
    FlattenShape* mFlatten;
    Range mRange;
    std::vector<PathFlattenPoint>& mPoints;
    std::vector<PathCache>& mPaths;
    Rect mBounds;
    int mWritten = 0;
};

}  // namespace KYVideoEngine::Core
