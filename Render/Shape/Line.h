#pragma once

#include <vector>

#include "Render/Core/Affine.h"
#include "Render/Core/CacheableObject.h"
#include "Render/Core/Rect.h"
#include "Render/Core/Vec2.h"
#include "Render/Shape/LinePair.h"

namespace KYVideoEngine::Core {

// One segment of a path: a straight segment here, a quadratic or cubic curve
// in the derived Bezier. The control points run from the start (first) to the
// end (last); type is the number of points minus one. tStart..tEnd is the part
// of the first ancestor curve that the segment covers, kept through splits.
// Bounds and length are cached and rebuilt after every geometric edit.
class Line : public CacheableObject {
public:
    Line();
    Line(float x0, float y0, float x1, float y1);
    Line(const Vec2& start, const Vec2& end);
    // A straight segment from the first two points; with fewer, a segment of
    // zero length at the first point (or the origin) and a log line.
    explicit Line(const std::vector<Vec2>& pts);
    ~Line() override;

    void rebuildCache() override;
    virtual Rect bounds();
    // No clamping: t outside 0..1 extrapolates. t exactly 0 and 1 give the
    // end control points exactly.
    virtual Vec2 pointAt(float t) const;
    // A copy of control point i; an index out of range gives (0, 0) and a log line.
    virtual Vec2 point(int i) const;
    virtual Line* clone();
    virtual bool hitTest(const Vec2& p, float* t, float tolerance);
    virtual Vec2 nearestPoint(const Vec2& p, float* t, float* distance);
    virtual Vec2 normalAt(float t) const;
    // Strict overlap of the two boxes: touching boxes do not overlap.
    virtual bool boundsOverlap(Line* other);
    virtual float length();
    virtual LinePair split(float t);
    virtual void transform(const Affine& m);
    virtual void translate(const Vec2& d);
    virtual void rotate(const Vec2& pivot, float degrees);
    // About the origin.
    virtual void scale(float s);
    // The eased parameter at which the segment reaches x: -1 left of its x
    // range, 2 right of it. A vertical segment answers 0 at its own x.
    virtual float tForX(float x, int samples);
    // Appends to out; see Bezier for what a pair with a curve appends.
    virtual void intersections(Line* other, std::vector<Vec2>* out);
    virtual bool isCurve() const;

    std::vector<Vec2>& points() { return mPoints; }
    const std::vector<Vec2>& points() const { return mPoints; }
    int type() const { return mType; }
    Vec2 startPoint() const;
    Vec2 endPoint() const;
    float tStart() const { return mTStart; }
    void setTStart(float t) { mTStart = t; }
    float tEnd() const { return mTEnd; }
    void setTEnd(float t) { mTEnd = t; }
    // The piece between t1 and t2 (t1 < t2), owned by the caller.
    Line* subSegment(float t1, float t2);

protected:
    // The eased parameter of a straight run from x0 to x1 at x (see tForX).
    static float straightTForX(float x0, float x1, float x);

    std::vector<Vec2> mPoints;
    int mType = 1;
    float mTStart = 0.0f;
    float mTEnd = 1.0f;
    Rect mBounds;
    float mLength = 0.0f;
};

// outStart + (outEnd - outStart) * (v - inStart) / (inEnd - inStart).
float mapRange(float v, float inStart, float inEnd, float outStart, float outEnd);
// u * u * (3 - 2u) with u = (x - edge0) / (edge1 - edge0) clamped to 0..1.
float smoothStep(float edge0, float edge1, float x);
// The crossing point of the segments a0-a1 and b0-b1, end points included.
// Parallel and collinear segments never cross.
bool intersectSegments(const Vec2& a0, const Vec2& a1, const Vec2& b0, const Vec2& b1, Vec2* out);

}  // namespace KYVideoEngine::Core
