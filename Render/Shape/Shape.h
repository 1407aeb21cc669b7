#pragma once

#include <rapidjson/fwd.h>

#include <cstddef>
#include <vector>

#include "Render/Core/Affine.h"
#include "Render/Core/CacheableObject.h"
#include "Render/Core/Mat4.h"
#include "Render/Core/Rect.h"
#include "Render/Core/Vec2.h"
#include "Render/Shape/ShapePair.h"

namespace KYVideoEngine::Core {

class Path;

// The unit of vector geometry the renderer draws: an owned list of contours
// and the current path that the drawing calls extend. Per-path lengths, their
// shares of the total, the total and the bounds are cached. A new shape is
// dirty. Coordinates are output pixels, origin top left, y down.
//
// Arc directions (angles in radians from +x towards +y): 2 sweeps towards
// increasing angles (clockwise on screen), 1 towards decreasing ones. Rounded
// corner flags: 1 at (x, y), 2 at (x + w, y), 4 at (x, y + h), 8 at (x + w, y + h).
class Shape : public CacheableObject {
public:
    static constexpr int kArcDecreasing = 1;
    static constexpr int kArcIncreasing = 2;

    Shape();
    // A dirty copy with its own path copies; the current path is the last one.
    Shape(const Shape& other);
    Shape& operator=(const Shape& other);
    ~Shape() override;
    static Shape* create();

    void rebuildCache() override;

    // Clones other's paths and its cache.
    void copyFrom(const Shape& other);
    Shape* clone() const;
    void clear();

    // Every call starts a new path and makes it current.
    void moveTo(float x, float y);
    void moveTo(const Vec2& p);
    // The drawing calls below do nothing without a current path.
    void lineTo(float x, float y);
    void lineTo(const Vec2& p);
    void bezierTo(float c1x, float c1y, float c2x, float c2y, float x, float y);
    void bezierTo(const Vec2& c1, const Vec2& c2, const Vec2& p);
    void quadTo(float cx, float cy, float x, float y);
    void quadTo(const Vec2& c, const Vec2& p);
    // A rounded corner from the current point towards (x1, y1), on to (x2, y2).
    void arcTo(float x1, float y1, float x2, float y2, float radius);
    // Continues the current path when there is one, else starts a new one.
    void arc(float cx, float cy, float r, float a0, float a1, int dir);
    // Closes the current path and leaves none current.
    void closePath();
    void rect(float x, float y, float w, float h);
    void rect(const Rect& r);
    void roundedRect(float x, float y, float w, float h, float r, int corners);
    void roundedRect(const Rect& r, float radius, int corners);
    void ellipse(float cx, float cy, float rx, float ry);
    void ellipse(const Vec2& c, float rx, float ry);
    void circle(float cx, float cy, float r);
    void circle(const Vec2& c, float r);
    void polygon(const Vec2& center, float radius, int sides);
    // Takes ownership; null is logged and ignored.
    void addPath(Path* p);
    void addPolyline(const std::vector<Vec2>& points);
    void addSmoothLineStrip(const std::vector<Vec2>& points, bool closed, float error);

    // Of the current path, else of the last path.
    int winding() const;
    void setWinding(int w);
    void computeWinding();
    void setPathWinding(int w, size_t index);

    static Shape* createLine(const Vec2& a, const Vec2& b);
    static Shape* createLine(float x0, float y0, float x1, float y1);
    static Shape* createRect(const Rect& r);
    static Shape* createRect(float x, float y, float w, float h);
    static Shape* createRoundedRect(float x, float y, float w, float h, float r, int corners);
    static Shape* createArc(float cx, float cy, float r, float a0, float a1, int dir);
    static Shape* createCircle(const Vec2& c, float r);
    static Shape* createCircle(float cx, float cy, float r);
    static Shape* createEllipse(const Vec2& c, float rx, float ry);
    static Shape* createEllipse(float cx, float cy, float rx, float ry);
    static Shape* createPolygon(const Vec2& center, float radius, int sides);

    // The affine part of m applied to every path.
    void transform(const Mat4& m);
    // Applied to every path, and the cache brought up to date at once.
    void transform(const Affine& m);
    void rotate(float degrees);
    void translate(float dx, float dy);
    // About the origin.
    void scale(float sx, float sy);
    void markAllDirty();
    void markPathDirty(size_t n);

    std::vector<Path*>& paths() { return mPaths; }
    const std::vector<Path*>& paths() const { return mPaths; }
    Path* currentPath() const { return mCurrentPath; }
    // Brings the cache up to date; true when it was rebuilt.
    bool update();
    float length();
    Rect bounds();
    // At length fraction t; both results are new and owned by the caller.
    ShapePair split(float t);
    // The piece between two length fractions (clamped to 0..1; an end before
    // the start gives an empty shape).
    Shape* trim(float start, float end);

    // Appends one path per usable contour of a shape JSON array:
    //   [{"lines": [[[x, y], [x, y]], [[x, y], [cx, cy], [cx, cy], [x, y]], ...],
    //     "open": bool (false: closed), "hole": bool (true: winding 2)}, ...]
    // Each segment continues from where the previous one ended: only the first
    // segment's first point is read. Segments of other lengths, and segments
    // with a point that is not an array of two finite numbers, are skipped.
    // So are points beyond kMaxCoordinate on either axis, and every segment
    // after the first kMaxLoadedSegments of one call; both with a warning.
    void load(const rapidjson::Value& value);

    // Geometry beyond this many pixels from the origin is no mask of any
    // picture, and its squares and products would leave the float range.
    static constexpr double kMaxCoordinate = 1e7;
    // A shape document of more segments than this is cut: its flattening
    // and drawing grow with every segment.
    static constexpr size_t kMaxLoadedSegments = 16384;

private:
    // The current path, else the last path; null without paths.
    Path* windingTarget() const;
    void applyToPaths(const Affine& m);
    struct LoadCounts {
        size_t segments = 0;
        size_t outOfRange = 0;
        size_t cut = 0;
    };
    void loadContour(const rapidjson::Value& contour, LoadCounts& counts);

    std::vector<Path*> mPaths;
    std::vector<float> mLengths;
    std::vector<float> mFractions;
    float mTotalLength = 0.0f;
    Rect mBounds;
    Path* mCurrentPath = nullptr;
};

}  // namespace KYVideoEngine::Core
