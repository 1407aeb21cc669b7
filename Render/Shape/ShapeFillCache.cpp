/*
 * Turns a shape's outline into triangle vertices in a fixed order: joins, vertex budget, block,
 * then the writes, since the block is allocated with the budget as its length. The offsets stored
 * in each path count from the block's start, and the painter adds the range's start when it draws.
 * The bounds are taken from the written vertices, and the cover quad is derived from the bounds.
 */
#include "Render/Shape/ShapeFillCache.h"

#include <cstdint>

#include "Render/Shape/DrawableShape.h"
#include "Render/Shape/StrokeJoin.h"

namespace KYVideoEngine::Core {
namespace {

// The fill always joins with miters of this limit, whatever the stroke does.
constexpr float kFillMiterLimit = 2.4f;

}  // namespace

ShapeFillCache::ShapeFillCache(DrawableShape* owner) : ShapeCache(owner) {}

bool ShapeFillCache::update(bool force) {
    if (!takeShape()) {
        clearGeometry();
        return false;
    }
    const float pixelSize = mOwner->pixelSize();
    // Set ahead of the early return, so fringeWidth() follows the current pixel size even when
    // nothing is rebuilt.
    mFringeWidth = 1.0f * pixelSize;
    if (!force && ownerHasVertices()) return false;
    flattenShape(pixelSize);

    const float aa = 1.0f * pixelSize;
    const float woff = 0.5f * aa;
    const bool antiAlias = mOwner->antiAlias();
    computeJoins(antiAlias ? aa : 0.0f, static_cast<int>(StrokeJoin::Miter), kFillMiterLimit);

    // Six for the cover quad, then each path's share. Four points without bevels take 6 + 4 + 8 +
    // 2 = 20 with anti-aliasing: quad, fan, two strip vertices per point and the closing pair.
    int64_t budget = 6;
    for (const PathCache& path : mPaths) {
        budget += path.count;
        if (antiAlias)
            budget += 2 * static_cast<int64_t>(path.count) + 12 * static_cast<int64_t>(path.bevelCount) + 2;
    }
    allocateBlock(budget);

    const bool convex = mPaths.size() == 1 && mPaths[0].convex;
    const int base = mRange.start();
    int index = base;
    for (PathCache& path : mPaths) {
        const PathFlattenPoint* pts = path.count > 0 ? &mPoints[static_cast<size_t>(path.first)] : nullptr;
        int runStart = index;
        for (int j = 0; j < path.count; ++j) {
            const PathFlattenPoint& p0 = pts[j == 0 ? path.count - 1 : j - 1];
            const PathFlattenPoint& p1 = pts[j];
            if (!antiAlias) {
                index = putVertex(index, position(p1), 0.5f);
            } else if ((p1.flags & PathFlattenPoint::Bevel) && !(p1.flags & PathFlattenPoint::LeftTurn)) {
                // p0 holds the direction of the incoming segment and p1 that of the outgoing one,
                // so the corner is cut between one offset point per segment.
                index = putVertex(index, position(p1) + leftNormal(p0) * woff, 0.5f);
                index = putVertex(index, position(p1) + leftNormal(p1) * woff, 0.5f);
            } else {
                index = putVertex(index, position(p1) + extrusion(p1) * woff, 0.5f);
            }
        }
        path.fillOffset = runStart - base;
        path.fillCount = index - runStart;
        // Zeros mark a path without a strip; the painter then uses the end of the fill run to find
        // the cover quad.
        path.strokeOffset = 0;
        path.strokeCount = 0;
        if (!antiAlias) continue;

        // A convex shape gets half a fringe, outward from the inset fill run,
        // so that it can be drawn without the stencil.
        const float lw = convex ? woff : mFringeWidth + woff;
        // At a pixel size of 1 the strip runs from +1.5 to -0.5 along the extrusion, or from +0.5
        // to -0.5 when convex, where it starts on the fan's edge.
        const float rw = mFringeWidth - woff;
        const float lu = convex ? 0.5f : 0.0f;
        const float ru = 1.0f;
        runStart = index;
        for (int j = 0; j < path.count; ++j) {
            const PathFlattenPoint& p0 = pts[j == 0 ? path.count - 1 : j - 1];
            const PathFlattenPoint& p1 = pts[j];
            if (p1.flags & (PathFlattenPoint::Bevel | PathFlattenPoint::InnerBevel)) {
                index = appendBevelJoin(index, p0, p1, lw, rw, lu, ru);
            } else {
                index = putVertex(index, position(p1) + extrusion(p1) * lw, lu);
                index = putVertex(index, position(p1) - extrusion(p1) * rw, ru);
            }
        }
        // The strip closes on its first two vertices; a path without points
        // has none to close on and adds nothing.
        if (index - runStart >= 2) {
            index = copyPosition(index, runStart, lu);
            index = copyPosition(index, runStart + 1, ru);
        }
        path.strokeOffset = runStart - base;
        path.strokeCount = index - runStart;
    }

    Rect bounds;
    bool seat = true;
    for (const PathCache& path : mPaths) {
        accumulateBounds(base + path.fillOffset, path.fillCount, bounds, seat);
        accumulateBounds(base + path.strokeOffset, path.strokeCount, bounds, seat);
    }
    mBounds = bounds;

    // The margin is added after mBounds is stored, so bounds() leaves it out: vertices spanning 0
    // to 10 get a quad from -1 to 11.
    const float left = bounds.x() - 1.0f;
    const float top = bounds.y() - 1.0f;
    const float right = bounds.right() + 1.0f;
    const float bottom = bounds.bottom() + 1.0f;
    index = putVertex(index, {left, bottom}, 0.5f);
    index = putVertex(index, {right, bottom}, 0.5f);
    index = putVertex(index, {right, top}, 0.5f);
    index = putVertex(index, {left, bottom}, 0.5f);
    index = putVertex(index, {right, top}, 0.5f);
    putVertex(index, {left, top}, 0.5f);
    return true;
}

}  // namespace KYVideoEngine::Core
