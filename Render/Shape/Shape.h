#pragma once

#include <rapidjson/fwd.h>

#include <cstddef>
#include <vector>

#include "Render/Core/CacheableObject.h"
#include "Render/Core/Rect.h"
#include "Render/Core/Vec2.h"
#include "Render/Shape/ShapePair.h"

namespace KYVideoEngine::Core {

class Affine;
class Mat4;
class Path;

// The unit of vector geometry that the shape renderer draws: an ordered list
// of owned contours (paths) and the current path that the drawing calls
// extend, with cached per-path lengths, length fractions, total length and
// bounds, and the reader of the shape JSON (the stored form of mask geometry).
// Angles of the arc operations are in radians from +x towards +y; direction 2
// sweeps towards increasing angles, 1 towards decreasing ones. Corner flags of
// the rounded rectangle: 1 (x, y), 2 (x + w, y), 4 (x, y + h), 8 (x + w, y + h).
class Shape : public CacheableObject {
public:
    Shape();
    // Copies every path; the copy is dirty and its current path is its last one.
    Shape(const Shape& other);
    Shape& operator=(const Shape& other);
    ~Shape() override;

    // A new empty shape, owned by the caller.
    static Shape* create();
    // Deep copy of the paths together with the cache of other.
    void copyFrom(const Shape& other);
    // A new shape holding a clone of every path, owned by the caller.
    Shape* clone() const;
    // Deletes every path.
    void clear();

    void rebuildCache() override;

    void moveTo(float x, float y);
    void moveTo(const Vec2& p);
    void lineTo(float x, float y);
    void lineTo(const Vec2& p);
    void bezierTo(float c1x, float c1y, float c2x, float c2y, float x, float y);
    void bezierTo(const Vec2& c1, const Vec2& c2, const Vec2& p);
    void quadTo(float cx, float cy, float x, float y);
    void quadTo(const Vec2& c, const Vec2& p);
    void arcTo(float x1, float y1, float x2, float y2, float radius);
    void arc(float cx, float cy, float r, float a0, float a1, int dir);
    void closePath();
    void rect(float x, float y, float w, float h);
    void rect(const Rect& r);
    void roundedRect(float x, float y, float w, float h, float r, int corners);
    void roundedRect(const Rect& rect, float r, int corners);
    void ellipse(float cx, float cy, float rx, float ry);
    void ellipse(const Vec2& c, float rx, float ry);
    void circle(float cx, float cy, float r);
    void circle(const Vec2& c, float r);
    void polygon(const Vec2& center, float radius, int sides);
    // Takes ownership; null is logged and ignored.
    void addPath(Path* path);
    void addPolyline(const std::vector<Vec2>& points);
    void addSmoothLineStrip(const std::vector<Vec2>& points, bool closed, float error);

    // Of the current path, else the last path; 1 without paths.
    int winding() const;
    void setWinding(int winding);
    void computeWinding();
    void setPathWinding(int winding, size_t index);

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
    void rotate(float degrees);
    void translate(float dx, float dy);
    // Scales every path about the origin.
    void scale(float sx, float sy);
    // Applies m to every path and brings the cache up to date at once.
    void transform(const Affine& m);
    void markAllDirty();
    void markPathDirty(size_t index);

    const std::vector<Path*>& paths() const { return mPaths; }
    // Brings the cache up to date; true when it was rebuilt.
    bool update();
    float length();
    Rect bounds();
    // Pieces at the length fraction t (0..1).
    ShapePair split(float t);
    // The piece between the length fractions start and end (0 <= start <= end <= 1).
    Shape* trim(float start, float end);
    // Appends one path per usable contour of a shape JSON array.
    void load(const rapidjson::Value& value);

private:
    std::vector<Path*> mPaths;
    std::vector<float> mLengths;
    std::vector<float> mFractions;
    float mTotalLength = 0.0f;
    Rect mBounds;
    Path* mCurrentPath = nullptr;
};

}  // namespace KYVideoEngine::Core
