/*
 * Builds vector outlines as a list of owned paths and keeps per-path lengths, length fractions and
 * bounds in a cache that is rebuilt on demand. Drawing calls go to the current path: moveTo()
 * opens one, closePath(), addPath() and polygon() leave none, and lineTo() and the curve calls are
 * dropped until the next moveTo(). Edits mark the shape dirty, and length(), bounds() and split()
 * call update() before they read the cache. The ready-made figures and the JSON loader are built
 * on the same drawing calls, and split() and trim() cut by fraction of the total length into new
 * shapes.
 */
#include "Render/Shape/Shape.h"

#include <rapidjson/document.h>

#include <cmath>

#include "Render/Core/MathUtils.h"
#include "Render/Shape/EllipseOutline.h"
#include "Render/Shape/Path.h"
#include "Render/log/corelog.h"

namespace KYVideoEngine::Core {
namespace {

// One minus the circle constant: the control points of a rounded corner.
constexpr float kRoundedCorner = 0.44771522f;

// Projects p onto the line through a and b and clamps the parameter to the segment, so beyond an
// end the distance is to that end. For a = (0, 0), b = (2, 0), p = (3, 4), t is 6 / 4 = 1.5, held
// to 1, and the result is 1 + 16 = 17. When a equals b, t is set to 0 to avoid a division by zero.
float squaredDistanceToSegment(const Vec2& p, const Vec2& a, const Vec2& b) {
    const Vec2 ab = b - a;
    const float len2 = ab.lengthSquared();
    float t = len2 == 0.0f ? 0.0f : ab.dot(p - a) / len2;
    t = clamp(t, 0.0f, 1.0f);
    return (a + ab * t - p).lengthSquared();
}

// The two failures are kept apart because loadContour() counts out-of-range segments for a warning
// but skips malformed ones silently.
enum class PointRead { kRead, kMalformed, kOutOfRange };

// A shape JSON point: an array whose first two entries are numbers within
// the coordinate range.
PointRead readPoint(const rapidjson::Value& value, Vec2* out) {
    if (!value.IsArray() || value.Size() < 2) return PointRead::kMalformed;
    const rapidjson::Value& x = value[0];
    const rapidjson::Value& y = value[1];
    if (!x.IsNumber() || !y.IsNumber()) return PointRead::kMalformed;
    const double dx = x.GetDouble();
    const double dy = y.GetDouble();
    // Checked as doubles before the narrowing to float, and written as a negated comparison so
    // that a not-a-number is refused too.
    if (!(std::abs(dx) <= Shape::kMaxCoordinate) || !(std::abs(dy) <= Shape::kMaxCoordinate))
        return PointRead::kOutOfRange;
    out->set(static_cast<float>(dx), static_cast<float>(dy));
    return PointRead::kRead;
}

// Two points make a line and four a cubic curve. The first bad point ends the read with its own
// result; count is written only on success, while points may by then be partly filled.
PointRead readSegment(const rapidjson::Value& value, Vec2 points[4], rapidjson::SizeType* count) {
    if (!value.IsArray()) return PointRead::kMalformed;
    const rapidjson::SizeType n = value.Size();
    if (n != 2 && n != 4) return PointRead::kMalformed;
    for (rapidjson::SizeType i = 0; i < n; ++i) {
        const PointRead read = readPoint(value[i], &points[i]);
        if (read != PointRead::kRead) return read;
    }
    *count = n;
    return PointRead::kRead;
}

// A member of another type counts as missing: "open": 1 gives the fallback, not true.
bool readBool(const rapidjson::Value& object, const char* name, bool fallback) {
    const auto member = object.FindMember(name);
    if (member == object.MemberEnd() || !member->value.IsBool()) return fallback;
    return member->value.GetBool();
}

}  // namespace

Shape::Shape() = default;

// Copies the paths but not the cached lengths and bounds, hence the dirty mark. The last path
// becomes current even if the source had closed it, whereas clone() leaves no current path in that
// case.
Shape::Shape(const Shape& other) : CacheableObject(other) {
    mPaths.reserve(other.mPaths.size());
    for (Path* path : other.mPaths) mPaths.push_back(new Path(*path));
    mCurrentPath = mPaths.empty() ? nullptr : mPaths.back();
    markDirty();
}

Shape& Shape::operator=(const Shape& other) {
    // Without this test, clear() would delete the very paths that are about to be copied.
    if (this == &other) return *this;
    clear();
    mPaths.reserve(other.mPaths.size());
    for (Path* path : other.mPaths) mPaths.push_back(new Path(*path));
    mCurrentPath = mPaths.empty() ? nullptr : mPaths.back();
    return *this;
}

Shape::~Shape() {
    clear();
}

Shape* Shape::create() {
    return new Shape();
}

// Two passes, since a fraction needs the finished total: lengths 30 and 10 give 0.75 and 0.25.
// With a total of zero the divisions yield not-a-number, which is why split() tests the total
// before it uses a fraction.
void Shape::rebuildCache() {
    mLengths.resize(mPaths.size());
    mFractions.resize(mPaths.size());
    mTotalLength = 0.0f;
    for (size_t i = 0; i < mPaths.size(); ++i) {
        // The first path replaces the old bounds instead of being united with them, so a shape
        // that has shrunk does not keep its former extent.
        mBounds = i == 0 ? mPaths[i]->bounds() : mBounds.united(mPaths[i]->bounds());
        mLengths[i] = mPaths[i]->length();
        mTotalLength += mLengths[i];
    }
    for (size_t i = 0; i < mPaths.size(); ++i) mFractions[i] = mLengths[i] / mTotalLength;
}

void Shape::copyFrom(const Shape& other) {
    if (this == &other) return;
    clear();
    // The source's cache is logically part of its value; bringing it up to
    // date changes nothing it shows.
    const_cast<Shape&>(other).update();
    mPaths.reserve(other.mPaths.size());
    for (Path* path : other.mPaths) mPaths.push_back(path->clone());
    // moveTo() makes the newest path current and addPath() and polygon() clear it, so a current
    // path is the last in the list and its copy is the last one here.
    mCurrentPath = other.mCurrentPath && !mPaths.empty() ? mPaths.back() : nullptr;
    mLengths = other.mLengths;
    mFractions = other.mFractions;
    mTotalLength = other.mTotalLength;
    mBounds = other.mBounds;
    // Must come last: clear() marked the shape dirty, but the cache copied above already matches
    // the cloned paths.
    setDirty(false);
}

Shape* Shape::clone() const {
    auto* copy = new Shape();
    for (Path* path : mPaths) copy->addPath(path->clone());
    // addPath() leaves no current path, so it is set again after the loop when the source had one.
    if (mCurrentPath && !copy->mPaths.empty()) copy->mCurrentPath = copy->mPaths.back();
    return copy;
}

// Deletes the paths, so pointers taken earlier from paths() or currentPath() are dead after this.
void Shape::clear() {
    for (Path* path : mPaths) delete path;
    mPaths.clear();
    mCurrentPath = nullptr;
    markDirty();
}

void Shape::moveTo(float x, float y) {
    moveTo(Vec2(x, y));
}

void Shape::moveTo(const Vec2& p) {
    auto* path = new Path();
    mPaths.push_back(path);
    mCurrentPath = path;
    path->moveTo(p);
    markDirty();
}

void Shape::lineTo(float x, float y) {
    lineTo(Vec2(x, y));
}

void Shape::lineTo(const Vec2& p) {
    if (!mCurrentPath) return;
    mCurrentPath->lineTo(p);
    markDirty();
}

void Shape::bezierTo(float c1x, float c1y, float c2x, float c2y, float x, float y) {
    bezierTo(Vec2(c1x, c1y), Vec2(c2x, c2y), Vec2(x, y));
}

void Shape::bezierTo(const Vec2& c1, const Vec2& c2, const Vec2& p) {
    if (!mCurrentPath) return;
    mCurrentPath->bezierTo(c1, c2, p);
    markDirty();
}

void Shape::quadTo(float cx, float cy, float x, float y) {
    quadTo(Vec2(cx, cy), Vec2(x, y));
}

void Shape::quadTo(const Vec2& c, const Vec2& p) {
    if (!mCurrentPath) return;
    mCurrentPath->quadTo(c, p);
    markDirty();
}

// Rounds the corner at p1 with an arc that touches both legs. For a current point (0, 0), p1 =
// (10, 0), p2 = (10, 10) and radius 5, the legs meet at 90 degrees, d is 5 / tan(45) = 5, and the
// centre is (5, 5). The arc runs from -90 to 0 degrees, from (5, 0) to (10, 5).
void Shape::arcTo(float x1, float y1, float x2, float y2, float radius) {
    if (!mCurrentPath) return;
    const Vec2 p0 = mCurrentPath->lastPoint();
    const Vec2 p1(x1, y1);
    const Vec2 p2(x2, y2);
    const float eps2 = epsilon() * epsilon();
    // No arc can be fitted when the corner coincides with either end, lies on the segment between
    // them, or the radius is next to nothing; a plain line to the corner is drawn instead.
    if (p0.distanceSquared(p1) < eps2 || p1.distanceSquared(p2) < eps2 ||
        squaredDistanceToSegment(p1, p0, p2) < eps2 || radius < epsilon()) {
        lineTo(p1);
        return;
    }
    const Vec2 d0 = Vec2(p0 - p1).normalize();
    const Vec2 d1 = Vec2(p2 - p1).normalize();
    const float a = std::acos(d0.dot(d1));
    // Distance from the corner to the point where the arc touches each leg; a is the angle between
    // the legs.
    const float d = radius / std::tan(a / 2.0f);
    // A path that turns almost straight back has a near zero and pushes the touching points far
    // away: radius 5 with a = 0.0005 gives d = 20000, so the corner stays sharp.
    if (d > 10000.0f) {
        lineTo(p1);
        return;
    }
    float cx, cy, a0, a1;
    int dir;
    // The sign of the cross product tells which way the path turns, and with it the side of the
    // legs the centre lies on and the sweep direction.
    if (d1.x() * d0.y() - d0.x() * d1.y() > 0.0f) {
        cx = x1 + d0.x() * d + d0.y() * radius;
        cy = y1 + d0.y() * d - d0.x() * radius;
        a0 = std::atan2(d0.x(), -d0.y());
        a1 = std::atan2(-d1.x(), d1.y());
        dir = kArcIncreasing;
    } else {
        cx = x1 + d0.x() * d - d0.y() * radius;
        cy = y1 + d0.y() * d + d0.x() * radius;
        a0 = std::atan2(-d0.x(), d0.y());
        a1 = std::atan2(d1.x(), -d1.y());
        dir = kArcDecreasing;
    }
    // arc() begins with a line to its first point, which draws the straight run up to the corner.
    // The path ends where the arc touches the second leg, not at (x2, y2).
    arc(cx, cy, radius, a0, a1, dir);
}

// Approximates the arc with cubic curves of about a quarter turn each. The sweep is first brought
// to the sign of dir and to at most one full turn: from 0 to -pi/2 with kArcIncreasing becomes 3
// pi/2, drawn as three pieces.
void Shape::arc(float cx, float cy, float r, float a0, float a1, int dir) {
    float da = a1 - a0;
    if (dir == kArcIncreasing) {
        if (absf(da) >= twoPi()) {
            da = twoPi();
        } else {
            while (da < 0.0f) da += twoPi();
        }
    } else {
        if (absf(da) >= twoPi()) {
            da = -twoPi();
        } else {
            while (da > 0.0f) da -= twoPi();
        }
    }
    // Float comparisons first, so that a not-a-number sweep is one piece
    // instead of an undefined conversion.
    const float pieces = std::floor(absf(da) / halfPi() + 0.5f);
    const int n = pieces >= 5.0f ? 5 : (pieces >= 1.0f ? static_cast<int>(pieces) : 1);
    const float h = da / static_cast<float>(n) / 2.0f;
    // Handle length as a share of the radius, with h half the sweep of one piece. For a quarter
    // turn h is pi/4 and kappa is 0.5523.
    float kappa = absf(1.3333334f * (1.0f - std::cos(h)) / std::sin(h));
    // The tangent below points towards increasing angles, so it is turned round for the other
    // direction.
    if (dir == kArcDecreasing) kappa = -kappa;
    Vec2 previous, previousTangent;
    for (int i = 0; i <= n; ++i) {
        const float a = a0 + da * (static_cast<float>(i) / static_cast<float>(n));
        const float dx = std::cos(a);
        const float dy = std::sin(a);
        const Vec2 point(cx + dx * r, cy + dy * r);
        const Vec2 tangent(-dy * r * kappa, dx * r * kappa);
        if (i == 0) {
            if (mCurrentPath) {
                lineTo(point);
            } else {
                moveTo(point);
            }
        } else {
            // One handle leaves the previous point along its tangent and the other arrives against
            // this point's tangent, so neighbouring pieces join smoothly.
            bezierTo(previous + previousTangent, point - tangent, point);
        }
        previous = point;
        previousTangent = tangent;
    }
}

void Shape::closePath() {
    if (!mCurrentPath) return;
    mCurrentPath->close();
    // Further lineTo() calls are ignored until a new moveTo(), so nothing is added to the finished
    // path. windingTarget() still finds it as the last path.
    mCurrentPath = nullptr;
}

// Runs down the left side first, which is counter-clockwise on screen for positive sizes.
// roundedRect() visits its corners in the same order.
void Shape::rect(float x, float y, float w, float h) {
    moveTo(x, y);
    lineTo(x, y + h);
    lineTo(x + w, y + h);
    lineTo(x + w, y);
    closePath();
}

void Shape::rect(const Rect& r) {
    rect(r.x(), r.y(), r.width(), r.height());
}

void Shape::roundedRect(float x, float y, float w, float h, float r, int corners) {
    if (r < 0.1f) {
        rect(x, y, w, h);
        return;
    }
    // The radius is held to half of each side here, so no caller precondition.
    const float rx = minf(r, absf(w) * 0.5f) * sign(w);
    const float ry = minf(r, absf(h) * 0.5f) * sign(h);
    const float k = kRoundedCorner;
    if (corners & 1) {
        moveTo(x + rx, y);
        // The handles stop at k times the radius from the sharp corner: for a radius of 10, about
        // 4.48 from it and 5.52 from the end of the curve.
        bezierTo(x + rx * k, y, x, y + ry * k, x, y + ry);
    } else {
        moveTo(x, y);
    }
    if (corners & 4) {
        lineTo(x, y + h - ry);
        bezierTo(x, y + h - ry * k, x + rx * k, y + h, x + rx, y + h);
    } else {
        lineTo(x, y + h);
    }
    if (corners & 8) {
        lineTo(x + w - rx, y + h);
        bezierTo(x + w - rx * k, y + h, x + w, y + h - ry * k, x + w, y + h - ry);
    } else {
        lineTo(x + w, y + h);
    }
    if (corners & 2) {
        lineTo(x + w, y + ry);
        bezierTo(x + w, y + ry * k, x + w - rx * k, y, x + w - rx, y);
    } else {
        lineTo(x + w, y);
    }
    // The top edge back to the starting point comes from the closing, so no last lineTo() is
    // needed.
    closePath();
}

void Shape::roundedRect(const Rect& r, float radius, int corners) {
    roundedRect(r.x(), r.y(), r.width(), r.height(), radius, corners);
}

void Shape::ellipse(float cx, float cy, float rx, float ry) {
    traceEllipse(*this, cx, cy, rx, ry);
    closePath();
}

void Shape::ellipse(const Vec2& c, float rx, float ry) {
    ellipse(c.x(), c.y(), rx, ry);
}

void Shape::circle(float cx, float cy, float r) {
    ellipse(cx, cy, r, r);
}

void Shape::circle(const Vec2& c, float r) {
    ellipse(c.x(), c.y(), r, r);
}

// The finished path is owned from here on. No path is left current, so later drawing calls cannot
// extend the polygon.
void Shape::polygon(const Vec2& center, float radius, int sides) {
    mCurrentPath = nullptr;
    mPaths.push_back(Path::polygon(center, radius, sides));
    markDirty();
}

// Stores the pointer itself, and clear() deletes it: the same path must not be added twice or to
// two shapes.
void Shape::addPath(Path* p) {
    if (!p) {
        logInfo("path is nullptr");
        return;
    }
    mCurrentPath = nullptr;
    mPaths.push_back(p);
    markDirty();
}

void Shape::addPolyline(const std::vector<Vec2>& points) {
    addPath(Path::fromPolyline(points));
}

void Shape::addSmoothLineStrip(const std::vector<Vec2>& points, bool closed, float error) {
    addPath(Path::smoothLineStrip(points, closed, error));
}

// The fallback to the last path lets setWinding() work right after rect() or circle(), which have
// closed their path by then.
Path* Shape::windingTarget() const {
    if (mCurrentPath) return mCurrentPath;
    return mPaths.empty() ? nullptr : mPaths.back();
}

int Shape::winding() const {
    const Path* target = windingTarget();
    return target ? target->winding() : Path::kNormalWinding;
}

void Shape::setWinding(int w) {
    Path* target = windingTarget();
    if (!target) return;
    target->setWinding(w);
    markDirty();
}

void Shape::computeWinding() {
    Path* target = windingTarget();
    if (!target) return;
    target->computeWinding();
    markDirty();
}

void Shape::setPathWinding(int w, size_t index) {
    if (index >= mPaths.size()) return;
    mPaths[index]->setWinding(w);
    markDirty();
}

Shape* Shape::createLine(const Vec2& a, const Vec2& b) {
    auto* shape = new Shape();
    shape->moveTo(a);
    shape->lineTo(b);
    return shape;
}

Shape* Shape::createLine(float x0, float y0, float x1, float y1) {
    return createLine(Vec2(x0, y0), Vec2(x1, y1));
}

Shape* Shape::createRect(const Rect& r) {
    auto* shape = new Shape();
    shape->rect(r);
    return shape;
}

Shape* Shape::createRect(float x, float y, float w, float h) {
    return createRect(Rect(x, y, w, h));
}

Shape* Shape::createRoundedRect(float x, float y, float w, float h, float r, int corners) {
    auto* shape = new Shape();
    shape->roundedRect(x, y, w, h, r, corners);
    return shape;
}

Shape* Shape::createArc(float cx, float cy, float r, float a0, float a1, int dir) {
    auto* shape = new Shape();
    shape->arc(cx, cy, r, a0, a1, dir);
    return shape;
}

Shape* Shape::createCircle(const Vec2& c, float r) {
    auto* shape = new Shape();
    shape->circle(c, r);
    return shape;
}

Shape* Shape::createCircle(float cx, float cy, float r) {
    return createCircle(Vec2(cx, cy), r);
}

Shape* Shape::createEllipse(const Vec2& c, float rx, float ry) {
    auto* shape = new Shape();
    shape->ellipse(c, rx, ry);
    return shape;
}

Shape* Shape::createEllipse(float cx, float cy, float rx, float ry) {
    return createEllipse(Vec2(cx, cy), rx, ry);
}

Shape* Shape::createPolygon(const Vec2& center, float radius, int sides) {
    auto* shape = new Shape();
    shape->polygon(center, radius, sides);
    return shape;
}

// Leaves the shape dirty, so the cache is rebuilt at the next query and several transforms in a
// row cost one rebuild. The Affine overload of transform() updates at once instead.
void Shape::applyToPaths(const Affine& m) {
    for (Path* path : mPaths) {
        path->transform(m);
        path->markAllDirty();
    }
    markDirty();
}

void Shape::transform(const Mat4& m) {
    applyToPaths(m.toAffine());
}

void Shape::transform(const Affine& m) {
    for (Path* path : mPaths) path->transform(m);
    markDirty();
    update();
}

void Shape::rotate(float degrees) {
    Affine m;
    m.setRotation(degrees);
    applyToPaths(m);
}

void Shape::translate(float dx, float dy) {
    Affine m;
    m.makeTranslation(dx, dy);
    applyToPaths(m);
}

void Shape::scale(float sx, float sy) {
    Affine m;
    m.preScale(sx, sy);
    applyToPaths(m);
}

void Shape::markAllDirty() {
    for (Path* path : mPaths) path->markAllDirty();
    markDirty();
}

// An index past the end touches no path but still makes the shape itself dirty.
void Shape::markPathDirty(size_t n) {
    if (n < mPaths.size()) mPaths[n]->markAllDirty();
    markDirty();
}

bool Shape::update() {
    return ensureValid();
}

float Shape::length() {
    update();
    return mTotalLength;
}

Rect Shape::bounds() {
    update();
    return mBounds;
}

// Finds the path that holds the fraction t, cuts it, and gives the paths before it to the first
// shape and those after it to the second. With lengths 30 and 10 and t = 0.5, path 0 has the
// fraction 0.75 and is cut at u = 0.5 / 0.75 = 0.667; path 1 goes whole to the second shape.
ShapePair Shape::split(float t) {
    update();
    t = clamp(t, 0.0f, 1.0f);
    // A shape without length has no inner fractions: it stays whole.
    if (t <= epsilon() || mPaths.empty() || !(mTotalLength > epsilon())) return {new Shape(), clone()};
    if (1.0f - t <= epsilon()) return {clone(), new Shape()};

    // Starts out as the end of the last path, in case rounding leaves the sum of the fractions
    // just below t and the loop finds nothing.
    size_t i = mPaths.size() - 1;
    float u = 1.0f;
    float acc = 0.0f;
    for (size_t k = 0; k < mPaths.size(); ++k) {
        const float f = mFractions[k];
        if (t <= acc + f) {
            i = k;
            u = f > 0.0f ? (t - acc) / f : 0.0f;
            break;
        }
        acc += f;
    }
    auto* first = new Shape();
    auto* second = new Shape();
    for (size_t k = 0; k < i; ++k) first->addPath(mPaths[k]->clone());
    const bool last = i + 1 == mPaths.size();
    // A cut on the border between two paths moves the whole path to one side instead of splitting
    // it: t = 0.75 in the example gives u = 1 on path 0. The last path is split even at u = 1.
    if (last || (u > 0.0f && u < 1.0f)) {
        const PathPair pieces = mPaths[i]->split(u);
        // Both pieces are handed over and from here on belong to the two shapes.
        first->addPath(pieces.first);
        second->addPath(pieces.second);
    } else if (u >= 1.0f) {
        first->addPath(mPaths[i]->clone());
    } else {
        second->addPath(mPaths[i]->clone());
    }
    if (!last) {
        for (size_t k = i + 1; k < mPaths.size(); ++k) second->addPath(mPaths[k]->clone());
    }
    first->update();
    second->update();
    return {first, second};
}

// Cuts twice, so the end has to be rescaled to what the first cut left: 0.25 to 0.75 cuts the
// remainder at 0.5 / 0.75 = 0.667. The divisor cannot be zero, because end is at most 1 and
// greater than start. Of the four shapes made, three are deleted and the middle one goes to the
// caller.
Shape* Shape::trim(float start, float end) {
    start = clamp(start, 0.0f, 1.0f);
    end = clamp(end, 0.0f, 1.0f);
    if (!(end > start)) return new Shape();
    const ShapePair head = split(start);
    const ShapePair tail = head.second->split((end - start) / (1.0f - start));
    delete head.first;
    delete head.second;
    delete tail.second;
    return tail.first;
}

// Adds to the paths already present. One set of counts runs through all contours, so the segment
// limit holds for the whole call and each warning is logged at most once.
void Shape::load(const rapidjson::Value& value) {
    if (!value.IsArray()) return;
    LoadCounts counts;
    for (const rapidjson::Value& contour : value.GetArray()) {
        if (contour.IsObject()) loadContour(contour, counts);
    }
    if (counts.outOfRange > 0)
        logWarn("Shape: %zu segments with a coordinate beyond %g are skipped", counts.outOfRange,
                kMaxCoordinate);
    if (counts.cut > 0)
        logWarn("Shape: %zu segments past the first %zu are not read", counts.cut, kMaxLoadedSegments);
}

void Shape::loadContour(const rapidjson::Value& contour, LoadCounts& counts) {
    const bool hole = readBool(contour, "hole", false);
    const bool open = readBool(contour, "open", false);
    const auto lines = contour.FindMember("lines");
    if (lines == contour.MemberEnd() || !lines->value.IsArray() || lines->value.Empty()) return;
    Path* path = nullptr;
    for (const rapidjson::Value& segment : lines->value.GetArray()) {
        Vec2 p[4];
        rapidjson::SizeType n = 0;
        const PointRead read = readSegment(segment, p, &n);
        if (read == PointRead::kOutOfRange) ++counts.outOfRange;
        if (read != PointRead::kRead) continue;
        // Tested after the read, so malformed and out-of-range segments neither use up the limit
        // nor count as cut.
        if (counts.segments >= kMaxLoadedSegments) {
            ++counts.cut;
            continue;
        }
        ++counts.segments;
        // The path is opened by the first segment that is accepted, so a contour without one adds
        // no empty path. Later first points are ignored: (0, 0)-(10, 0) followed by (12, 0)-(20,
        // 0) draws its second line from (10, 0).
        if (!path) {
            moveTo(p[0]);
            path = mCurrentPath;
        }
        if (n == 2) {
            lineTo(p[1]);
        } else {
            bezierTo(p[1], p[2], p[3]);
        }
    }
    if (!path) return;
    // Closes the path directly and not through closePath(), so it stays current until the next
    // contour's moveTo().
    if (!open) path->close();
    if (hole) path->setWinding(Path::kHoleWinding);
    markDirty();
}

}  // namespace KYVideoEngine::Core
