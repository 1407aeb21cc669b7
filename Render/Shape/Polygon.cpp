/*
 * Keeps a ring of points together with its scaled integer copy for the Clipper library, and runs
 * area, hit tests, union and offset on it. addPoint feeds both lists, so the same index means the
 * same point. unite and offset check the ring with fitsClipper before Clipper sees it, then
 * appendResults turns the solution into new polygons, which the caller of these methods has to
 * delete.
 */
#include "Render/Shape/Polygon.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "Render/Shape/FlattenShape.h"
#include "Render/Shape/Shape.h"
#include "Render/log/corelog.h"

namespace KYVideoEngine::Core {
namespace {

// A coordinate times the scale, truncated toward zero. Values that an int64
// cannot hold saturate (not a number becomes 0), so no conversion is undefined;
// such points are refused before anything reaches Clipper.
ClipperLib::cInt toClipper(float v) {
    const float scaled = v * Polygon::kClipperScale;
    if (std::isnan(scaled)) return 0;
    if (scaled >= 9.2e18f) return std::numeric_limits<ClipperLib::cInt>::max();
    if (scaled <= -9.2e18f) return std::numeric_limits<ClipperLib::cInt>::min();
    return static_cast<ClipperLib::cInt>(scaled);
}

bool fits(float v) {
    // Multiplies as a float just like toClipper, so the check sees the value that gets converted.
    // Not a number fails the comparison and is refused.
    const double scaled = static_cast<double>(v * Polygon::kClipperScale);
    return std::abs(scaled) <= Polygon::kClipperLimit;
}

}  // namespace

Polygon::Polygon() : mClipperPath(new ClipperLib::Path()) {}

Polygon::Polygon(const std::vector<Vec2>& points) : Polygon() {
    mPoints.reserve(points.size());
    mClipperPath->reserve(points.size());
    for (const Vec2& p : points) addPoint(p);
}

Polygon::~Polygon() {
    delete mClipperPath;
}

void Polygon::addPoint(const Vec2& p) {
    mPoints.push_back(p);
    mClipperPath->emplace_back(toClipper(p.x()), toClipper(p.y()));
}

void Polygon::addPoint(float x, float y) {
    addPoint(Vec2(x, y));
}

void Polygon::clear() {
    mPoints.clear();
    mClipperPath->clear();
}

// Shoelace sum: the modulo joins the last point to the first, and the absolute value makes the
// direction of the ring irrelevant. An empty ring gives 0.
float Polygon::area() const {
    const size_t n = mPoints.size();
    float sum = 0.0f;
    for (size_t i = 0; i < n; ++i) sum += mPoints[i].cross(mPoints[(i + 1) % n]);
    return 0.5f * std::abs(sum);
}

bool Polygon::contains(const Vec2& q) const {
    const size_t n = mPoints.size();
    bool inside = false;
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const Vec2& pi = mPoints[i];
        const Vec2& pj = mPoints[j];
        // Counts the edges to the right of q; an odd count means inside. Using >= for both ends
        // counts a shared corner once, and it skips horizontal edges, whose height would be a zero
        // divisor below.
        if ((pi.y() >= q.y()) != (pj.y() >= q.y())) {
            const float x = (pj.x() - pi.x()) * (q.y() - pi.y()) / (pj.y() - pi.y()) + pi.x();
            if (q.x() <= x) inside = !inside;
        }
    }
    return inside;
}

void Polygon::fromShape(Shape* shape, float tolerance) {
    FlattenShape flatten;
    flatten.setTolerance(tolerance);
    flatten.build(shape, 1.0f);
    clear();
    for (const PathFlattenPoint& p : flatten.points()) addPoint(p.x, p.y);
}

Shape* Polygon::toShape(float error) const {
    Shape* shape = Shape::create();
    shape->addSmoothLineStrip(mPoints, false, error);
    return shape;
}

bool Polygon::fitsClipper(const char* operation) const {
    if (mPoints.size() > kMaxClipperPoints) {
        logWarn("Polygon::%s: a ring of %zu points is more than the polygon clipper takes (%zu), no result",
                operation, mPoints.size(), kMaxClipperPoints);
        return false;
    }
    for (const Vec2& p : mPoints) {
        if (!fits(p.x()) || !fits(p.y())) {
            logWarn("Polygon::%s: a point lies outside the range of the polygon clipper, no result",
                    operation);
            return false;
        }
    }
    return true;
}

void Polygon::appendResults(const ClipperLib::Paths& solution, std::vector<Polygon*>& out) {
    for (const ClipperLib::Path& path : solution) {
        auto* polygon = new Polygon();
        for (const ClipperLib::IntPoint& p : path) {
            polygon->mPoints.emplace_back(static_cast<float>(static_cast<double>(p.X) / kClipperScale),
                                          static_cast<float>(static_cast<double>(p.Y) / kClipperScale));
            // The integer point is stored as Clipper gave it; going through addPoint would scale
            // the rounded float again and could truncate to a neighbouring integer.
            polygon->mClipperPath->push_back(p);
        }
        out.push_back(polygon);
    }
}

// The union of a single ring with itself resolves its self-crossings, which can give several
// rings. Results are appended, and if Clipper throws during Execute, out stays as it was.
void Polygon::unite(std::vector<Polygon*>& out) const {
    if (!fitsClipper("unite")) return;
    try {
        ClipperLib::Clipper clipper;
        clipper.StrictlySimple(true);
        clipper.AddPath(*mClipperPath, ClipperLib::ptSubject, true);
        ClipperLib::Paths solution;
        clipper.Execute(ClipperLib::ctUnion, solution, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
        appendResults(solution, out);
    } catch (const std::exception& e) {
        logWarn("Polygon::unite: the polygon clipper failed: %s", e.what());
    }
}

void Polygon::offset(std::vector<Polygon*>& out, float delta) const {
    if (!fitsClipper("offset")) return;
    const float distance = delta * kClipperScale;
    // Written as a negated comparison so that an offset that is not a number is refused too.
    if (!(std::abs(static_cast<double>(distance)) <= kClipperLimit)) {
        logWarn("Polygon::offset: offset %g lies outside the range of the polygon clipper, no result",
                static_cast<double>(delta));
        return;
    }
    try {
        // The first argument limits how far a mitred corner may reach, as a multiple of the
        // offset; sharper corners are cut off.
        ClipperLib::ClipperOffset offsetter(2.0, 0.25);
        offsetter.AddPath(*mClipperPath, ClipperLib::jtMiter, ClipperLib::etClosedPolygon);
        ClipperLib::Paths solution;
        offsetter.Execute(solution, distance);
        appendResults(solution, out);
    } catch (const std::exception& e) {
        logWarn("Polygon::offset: the polygon clipper failed: %s", e.what());
    }
}

}  // namespace KYVideoEngine::Core
