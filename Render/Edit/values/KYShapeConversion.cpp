/*
 * Converts curves between three forms: the interface's points with relative tangents, the core's
 * segments with absolute control points, and JSON. Towards the core, traceSegments adds each
 * tangent to its point and drives a Path or a Shape as a pen. On the way back, drawCorePath
 * replays the core segments through the interface's own drawing calls, which take absolute points.
 * JSON keeps the tangents relative, so writing copies them while readSegmentPathInto makes them
 * absolute before drawing. Empty paths are caught before their first point is read.
 */
#include "Render/Edit/values/KYShapeConversion.h"

#include <rapidjson/document.h>

#include <array>

#include "Render/Core/JsonReader.h"
#include "Render/Edit/values/KYValueConversions.h"
#include "Render/Shape/Line.h"
#include "Render/Shape/Path.h"
#include "Render/Shape/Shape.h"

namespace KYEdit {

using KYVideoEngine::Core::Line;
using KYVideoEngine::Core::Path;
using KYVideoEngine::Core::Shape;
using KYVideoEngine::Core::Vec2;

namespace {

// Values of Line::type(). drawCorePath draws a segment of type n only when it holds at least n + 1
// points: 2 for a line, 4 for a cubic.
constexpr int kLineSegment = 1;
constexpr int kCubicSegment = 3;

// Draws a non-empty segment path with a core pen (a Path or a Shape): moveTo
// its first point, then per segment i (from point i - 1 to point i) the cubic
// with absolute control points, or a straight line. Closing is the caller's.
template <class CorePen>
void traceSegments(const KYZUSegmentPath& path, CorePen& pen) {
    // Point 0 is read unchecked, so callers must turn empty paths away first.
    pen.moveTo(toEngine(path.points()[0]));
    for (size_t i = 1; i < path.count(); ++i) {
        const KYZUVec2& from = path.points()[i - 1];
        const KYZUVec2& out = path.outTangents()[i - 1];
        const KYZUVec2& to = path.points()[i];
        const KYZUVec2& in = path.inTangents()[i];
        // The curve flag and the out-tangent are indexed by the segment's start, i - 1, and the
        // in-tangent by its end, i. From (10,0) with out (5,0) to (20,10) with in (0,-4), the
        // control points are (15,0) and (20,6).
        if (path.isBezierCurve(i - 1)) {
            pen.bezierTo(Vec2(from.x + out.x, from.y + out.y), Vec2(to.x + in.x, to.y + in.y), toEngine(to));
        } else {
            pen.lineTo(toEngine(to));
        }
    }
}

// Walks the segments of a core path in order, drawing them with the pen of
// target (a KYZUSegmentPath or a KYZUShape): moveTo for the first drawn
// segment, then lineTo and the cubic bezierTo. Quadratic segments are skipped.
template <class Pen>
void drawCorePath(const Path& path, Pen& pen) {
    // Set only once a segment has been drawn, so when leading segments are skipped the path starts
    // at the first drawn segment's own start point. Later segments continue from the pen's
    // position and their points[0] is not used.
    bool started = false;
    for (const Line* segment : path.segments()) {
        const auto& points = segment->points();
        if (segment->type() == kLineSegment && points.size() >= 2) {
            if (!started) pen.moveTo(points[0].x(), points[0].y());
            pen.lineTo(points.back().x(), points.back().y());
        } else if (segment->type() == kCubicSegment && points.size() >= 4) {
            if (!started) pen.moveTo(points[0].x(), points[0].y());
            pen.bezierTo(points[1].x(), points[1].y(), points[2].x(), points[2].y(), points[3].x(),
                         points[3].y());
        } else {
            continue;
        }
        started = true;
    }
}

// An entry of exactly count numbers within the float range.
template <size_t N>
bool readNumbers(const rapidjson::Value& entry, std::array<float, N>& out) {
    // The exact size check comes before any write and is what tells a 2-number line entry from a
    // 6-number curve entry. A non-number further on can leave out partly filled, so it is
    // meaningful only when the result is true.
    if (!entry.IsArray() || entry.Size() != N) return false;
    for (rapidjson::SizeType i = 0; i < N; ++i) {
        if (!KYVideoEngine::Core::readJsonFloat(entry[i], out[i])) return false;
    }
    return true;
}

// The first entry: at least two elements, the first two numbers.
bool readStartPoint(const rapidjson::Value& entry, float& x, float& y) {
    if (!entry.IsArray() || entry.Size() < 2) return false;
    return KYVideoEngine::Core::readJsonFloat(entry[0], x) && KYVideoEngine::Core::readJsonFloat(entry[1], y);
}

// Draws one SegmentPathJson object into shape as a new path; nothing when it
// has no usable start point.
void readSegmentPathInto(const rapidjson::Value& object, KYZUShape& shape) {
    if (!object.IsObject()) return;
    const auto points = object.FindMember("points");
    if (points == object.MemberEnd() || !points->value.IsArray() || points->value.Empty()) return;
    const auto& entries = points->value;
    float x = 0.0f;
    float y = 0.0f;
    // Returning before moveTo keeps an unusable object from adding a path to the shape.
    if (!readStartPoint(entries[0], x, y)) return;
    shape.moveTo(x, y);
    // End point of the last entry drawn, the base of the next out-tangent. A skipped entry leaves
    // it alone, so the following curve still starts where the pen is.
    KYZUVec2 last{x, y};
    for (rapidjson::SizeType i = 1; i < entries.Size(); ++i) {
        std::array<float, 2> line{};
        std::array<float, 6> curve{};
        if (readNumbers(entries[i], line)) {
            shape.lineTo(line[0], line[1]);
            last = KYZUVec2{line[0], line[1]};
        } else if (readNumbers(entries[i], curve)) {
            // Out-tangents are relative to the previous point, in-tangents to the entry's own end
            // point. With last at (10,0), the entry [5,0,0,-4,20,10] gives control points (15,0)
            // and (20,6) and the end (20,10).
            shape.bezierTo(last.x + curve[0], last.y + curve[1], curve[4] + curve[2], curve[5] + curve[3],
                           curve[4], curve[5]);
            last = KYZUVec2{curve[4], curve[5]};
        }
    }
    // A path without a "close" member stays open.
    bool closed = false;
    const auto close = object.FindMember("close");
    if (close != object.MemberEnd()) KYVideoEngine::Core::readJsonBool(close->value, closed);
    if (closed) shape.closePath();
}

}  // namespace

std::unique_ptr<Shape> toCoreShape(const KYZUShape& shape) {
    const std::vector<KYZUSegmentPath*> paths = shape.segments();
    if (paths.empty()) return nullptr;
    std::unique_ptr<Shape> out(Shape::create());
    for (const KYZUSegmentPath* path : paths) {
        // traceSegments needs a first point. A shape whose paths are all empty therefore yields a
        // Shape with nothing traced into it, not null.
        if (path->empty()) continue;
        traceSegments(*path, *out);
        if (path->isClosed()) out->closePath();
    }
    return out;
}

std::unique_ptr<Path> toCorePath(const KYZUSegmentPath& path) {
    auto out = std::make_unique<Path>();
    if (path.empty()) return out;
    traceSegments(path, *out);
    if (path.isClosed()) out->close();
    return out;
}

KYZUSegmentPath fromCorePath(const Path& path) {
    KYZUSegmentPath out;
    drawCorePath(path, out);
    out.closePath(path.isClosed());
    return out;
}

KYZUShape fromCoreShape(const Shape& shape) {
    KYZUShape out;
    for (const Path* path : shape.paths()) {
        drawCorePath(*path, out);
        if (path->isClosed()) out.closePath();
    }
    return out;
}

void writeSegmentPath(const KYZUSegmentPath& path, KYJsonWriter& writer) {
    writer.StartObject();
    writer.Key("close");
    writer.Bool(path.isClosed());
    writer.Key("points");
    writer.StartArray();
    if (!path.empty()) {
        const KYZUVec2& first = path.points()[0];
        writeJsonNumbers(writer, {first.x, first.y});
        for (size_t i = 1; i < path.count(); ++i) {
            const KYZUVec2& point = path.points()[i];
            // Same indexing as in traceSegments. The tangents are written as stored, without
            // adding the points, which is the form readSegmentPathInto expects back.
            if (path.isBezierCurve(i - 1)) {
                const KYZUVec2& out = path.outTangents()[i - 1];
                const KYZUVec2& in = path.inTangents()[i];
                writeJsonNumbers(writer, {out.x, out.y, in.x, in.y, point.x, point.y});
            } else {
                writeJsonNumbers(writer, {point.x, point.y});
            }
        }
    }
    writer.EndArray();
    writer.EndObject();
}

KYZUSegmentPath readSegmentPath(const rapidjson::Value& object) {
    // Reading goes through a temporary shape so that single paths and whole shapes share one
    // parser. The path is returned by value, since the shape ends with this function.
    KYZUShape shape;
    readSegmentPathInto(object, shape);
    const std::vector<KYZUSegmentPath*> paths = shape.segments();
    return paths.empty() ? KYZUSegmentPath() : *paths.front();
}

void writeSegmentShape(const KYZUShape& shape, KYJsonWriter& writer) {
    writer.StartArray();
    for (const KYZUSegmentPath* path : shape.segments()) {
        if (!path->empty()) writeSegmentPath(*path, writer);
    }
    writer.EndArray();
}

bool hasContour(const KYZUShape& shape) {
    for (const KYZUSegmentPath* path : shape.segments()) {
        if (!path->empty()) return true;
    }
    return false;
}

KYZUShape readSegmentShape(const rapidjson::Value& array) {
    KYZUShape shape;
    if (!array.IsArray()) return shape;
    for (const auto& element : array.GetArray()) readSegmentPathInto(element, shape);
    return shape;
}

}  // namespace KYEdit
