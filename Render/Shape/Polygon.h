#pragma once

#include <polyclipping/clipper.hpp>

#include <vector>

#include "Render/Core/Vec2.h"

namespace KYVideoEngine::Core {

class Shape;

// A closed ring of points (the edge from the last point back to the first is
// implied), kept twice: as Vec2 points and as a Clipper integer path holding
// each coordinate times 100. Union and offset go through Clipper; their
// results are new polygons appended to the caller's vector, which owns them.
class Polygon {
public:
    static constexpr float kClipperScale = 100.0f;
    // Coordinates (times the scale) beyond this cannot go through Clipper:
    // well inside its own range, so that an offset cannot overflow it either.
    static constexpr double kClipperLimit = 1e15;
    // Rings of more points than this are not clipped: the clipper's time
    // grows with the square of the crossings, and a ring of a few thousand
    // points that crosses itself everywhere already takes seconds.
    static constexpr size_t kMaxClipperPoints = 1024;

    Polygon();
    explicit Polygon(const std::vector<Vec2>& points);
    Polygon(const Polygon&) = delete;
    Polygon& operator=(const Polygon&) = delete;
    virtual ~Polygon();

    std::vector<Vec2>& points() { return mPoints; }
    const std::vector<Vec2>& points() const { return mPoints; }
    ClipperLib::Path* clipperPath() { return mClipperPath; }
    const ClipperLib::Path* clipperPath() const { return mClipperPath; }
    int pointCount() const { return static_cast<int>(mPoints.size()); }

    void addPoint(const Vec2& p);
    void addPoint(float x, float y);
    void clear();

    // Absolute shoelace area.
    float area() const;
    // Even-odd crossing test; a point on a left edge is outside, on a right edge inside.
    bool contains(const Vec2& q) const;
    // The ring becomes every flattened point of the shape, all paths in one ring.
    void fromShape(Shape* shape, float tolerance);
    // A new shape (caller-owned) with one open path fitted through the ring.
    Shape* toShape(float error) const;
    // The union under the non-zero rule, as simple rings; nothing (with a
    // warning) for a ring of more than kMaxClipperPoints points.
    void unite(std::vector<Polygon*>& out) const;
    // Grown (positive delta) or shrunk (negative), mitred up to twice the
    // offset; the same limit.
    void offset(std::vector<Polygon*>& out, float delta) const;

private:
    // Whether the ring is small enough and every coordinate can go through
    // Clipper; logs when not.
    bool fitsClipper(const char* operation) const;
    static void appendResults(const ClipperLib::Paths& solution, std::vector<Polygon*>& out);

    std::vector<Vec2> mPoints;
    ClipperLib::Path* mClipperPath;
};

}  // namespace KYVideoEngine::Core
