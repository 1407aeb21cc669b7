#pragma once

#include <vector>

#include "Render/Core/Vec2.h"
#include "Render/Shape/PathCache.h"
#include "Render/Shape/PathFlattenPoint.h"

namespace KYVideoEngine::Core {

class Shape;

// Turns a shape into flat point runs: one PathCache per path that has
// segments, all points in one array. Curves are halved until flat within
// tolerance x scale (scale: the size of one output pixel in shape units), at
// most 10 levels deep. Outer paths come out with a positive signed area and
// holes with a negative one. Past kMaxPoints points in all, curves are no
// longer halved (each ends in one straight step), with a warning: whatever
// a shape document holds, its flattening and drawing stay bounded.
class FlattenShape {
public:
    static constexpr size_t kMaxPoints = size_t{1} << 18;

    FlattenShape();
    virtual ~FlattenShape();

    void setTolerance(float tolerance) { mTolerance = tolerance; }
    float tolerance() const { return mTolerance; }
    // Empties both arrays; the tolerance stays.
    void clear();
    // Appends the shape's paths; callers clear first.
    void build(const Shape* shape, float scale);

    std::vector<PathFlattenPoint>& points() { return mPoints; }
    const std::vector<PathFlattenPoint>& points() const { return mPoints; }
    std::vector<PathCache>& paths() { return mPaths; }
    const std::vector<PathCache>& paths() const { return mPaths; }

private:
    void startPath();
    void appendPoint(const Vec2& p, int flags);
    void markClosed();
    void setPathWinding(int winding);
    void subdivideQuadratic(const Vec2& p1, const Vec2& p2, const Vec2& p3, int level, int flags);
    void subdivideCubic(const Vec2& p1, const Vec2& p2, const Vec2& p3, const Vec2& p4, int level, int flags);
    float signedArea(int first, int count) const;
    void reversePoints(int first, int count);

    float mTolerance;
    float mScale = 1.0f;
    bool mPointsCut = false;
    std::vector<PathFlattenPoint> mPoints;
    std::vector<PathCache> mPaths;
};

}  // namespace KYVideoEngine::Core
