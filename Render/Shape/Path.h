#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Render/Core/Affine.h"
#include "Render/Core/CacheableObject.h"
#include "Render/Core/Rect.h"
#include "Render/Core/SpeedCurve.h"
#include "Render/Core/Vec2.h"
#include "Render/Shape/PathPair.h"

namespace KYVideoEngine::Core {

class Line;

// One contour: an owned chain of straight and cubic segments with a start
// point, the current end point, a closed flag and a winding (1 normal, 2 hole).
// Per-segment lengths, their shares of the total, the total and the bounds are
// cached. A new path is clean; every geometric change marks it dirty and every
// query of the cache rebuilds it first. A path also serves as the speed curve
// of a time remapper.
class Path final : public CacheableObject, public SpeedCurve {
public:
    static constexpr int kNormalWinding = 1;
    static constexpr int kHoleWinding = 2;

    Path();
    // A dirty copy with its own segment copies; the cache is not copied.
    Path(const Path& other);
    Path& operator=(const Path& other);
    ~Path() override;

    void rebuildCache() override;

    // Only on a clean path without segments: sets the start and last point.
    void moveTo(const Vec2& p);
    void lineTo(const Vec2& p);
    void bezierTo(const Vec2& c1, const Vec2& c2, const Vec2& p);
    // Stored as the equivalent cubic.
    void quadTo(const Vec2& c, const Vec2& p);
    // Sets the closed flag; no closing segment is added.
    void close();
    void setWinding(int w) { mWinding = w; }
    int winding() const { return mWinding; }
    // 1 when the contour runs one way (positive sum over its edges), 2 the other.
    void computeWinding();

    // Builders; each returns a new path owned by the caller.
    static Path* line(const Vec2& a, const Vec2& b);
    static Path* cubic(const Vec2& p0, const Vec2& c1, const Vec2& c2, const Vec2& p1);
    // Four segments, the last back to the origin corner, and the closed flag.
    static Path* rect(const Rect& r);
    // 3 to 100 sides, the first vertex straight above the centre; closed.
    static Path* polygon(const Vec2& center, float radius, int sides);
    static Path* fromPolyline(const std::vector<Vec2>& points);
    // Cubic segments fitted to the points within error; null for no points.
    // Long strips are fitted in runs of 512 points, joined smoothly, so
    // that the work stays linear in the points.
    static Path* smoothLineStrip(const std::vector<Vec2>& points, bool closed, float error);

    // The segments stay owned by the path.
    const std::vector<Line*>& segments() const { return mSegments; }
    int segmentCount() const override { return static_cast<int>(mSegments.size()); }
    Vec2 startPoint() const { return mStartPoint; }
    Vec2 lastPoint() const { return mLastPoint; }
    bool isClosed() const { return mClosed; }

    float length();
    Rect bounds() override;
    // The point at length fraction t (clamped to 0..1); the start point of a
    // path without segments.
    Vec2 pointAt(float t);
    // The y of the first segment that spans x; false (y untouched) when none does.
    bool yAtX(float x, float* y, int samples) override;
    // Straight segments by their parameter for x, curved ones chord by chord
    // over curveSteps + 1 points: x left of both ends of a chord takes the y
    // of the end further right.
    std::vector<float> sampleYAcross(int64_t count, int curveSteps, int samples) override;
    void intersections(const Path& other, std::vector<Vec2>* out) const;
    // At length fraction t; both results are new, open, and owned by the caller.
    PathPair split(float t);
    // The piece between two length fractions (clamped to 0..1; an end before
    // the start gives an empty path).
    Path* trim(float start, float end);
    // A copy of everything, the cache and the dirty flag included.
    Path* clone() const override;

    void transform(const Affine& m);
    void translate(const Vec2& d);
    void rotate(const Vec2& pivot, float degrees);
    // About the origin.
    void scale(float s);

    // Reverses the order of the segments (each keeps its own direction).
    void reverseSegments();
    void markAllDirty();
    void markSegmentDirty(size_t n);

private:
    // Removes and deletes the last segment; the last point follows.
    void removeLastSegment();
    void appendSegment(Line* segment);
    void clearSegments();
    // The segment holding length fraction t and the local parameter there;
    // false when no segment does.
    bool findFraction(float t, size_t* index, float* local) const;

    std::vector<float> mFractions;
    bool mClosed = false;
    std::vector<Line*> mSegments;
    Vec2 mLastPoint;
    int mWinding = kNormalWinding;
    Vec2 mStartPoint;
    std::vector<float> mLengths;
    float mTotalLength = 0.0f;
    Rect mBounds;
};

}  // namespace KYVideoEngine::Core
