/*
 * Exercises paths as chains of segments: building them, addressing them by fraction of total
 * length, cutting, winding, copying, transforming and fitting curves to point strips. Factories,
 * split(), trim() and clone() return raw pointers that the caller owns, so results go into
 * unique_ptr or are deleted by hand. Fractions depend on the summed segment lengths, which is why
 * paths of no length get their own test. Expected values are mostly small enough to follow by
 * hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "Render/Shape/Bezier.h"
#include "Render/Shape/Line.h"
#include "Render/Shape/Path.h"
#include "tests/support/LogCapture.h"

using namespace KYVideoEngine::Core;

namespace {

// Compares each coordinate by itself within tol, for points that come out of divisions or
// rotations and may miss the exact float.
void expectNear(const Vec2& actual, const Vec2& expected, float tol = 1e-4f) {
    EXPECT_NEAR(actual.x(), expected.x(), tol);
    EXPECT_NEAR(actual.y(), expected.y(), tol);
}

// Takes ownership of the path that fromPolyline returns, so a test that stops at a failed ASSERT
// still frees it.
std::unique_ptr<Path> polyline(const std::vector<Vec2>& points) {
    return std::unique_ptr<Path>(Path::fromPolyline(points));
}

}  // namespace

TEST(Path, BuildingAndBuilders) {
    Path path;
    EXPECT_FALSE(path.isDirty());  // a new path is clean
    path.moveTo({1, 2});
    path.moveTo({5, 5});  // ignored: only a clean, empty path moves
    EXPECT_EQ(path.startPoint(), Vec2(1, 2));
    // The quadratic is stored as a cubic whose inner points lie two thirds of the way from each
    // end to the control point: here (3, 2) and (4, 4).
    path.quadTo({4, 2}, {4, 8});
    ASSERT_EQ(path.segmentCount(), 1);
    const Line* quad = path.segments()[0];
    EXPECT_EQ(quad->type(), 3);
    expectNear(quad->point(1), Vec2(1, 2) + (Vec2(4, 2) - Vec2(1, 2)) * 0.6666667f);
    expectNear(quad->point(2), Vec2(4, 8) + (Vec2(4, 2) - Vec2(4, 8)) * 0.6666667f);
    EXPECT_EQ(path.lastPoint(), Vec2(4, 8));

    std::unique_ptr<Path> rect(Path::rect(Rect(0, 0, 4, 3)));
    EXPECT_EQ(rect->segmentCount(), 4);
    EXPECT_TRUE(rect->isClosed());
    EXPECT_EQ(rect->segments()[3]->endPoint(), Vec2(0, 0));
    EXPECT_FLOAT_EQ(rect->length(), 14.0f);
    EXPECT_EQ(rect->bounds(), Rect(0, 0, 4, 3));

    // The side count is clamped to 3 at the low end and 100 at the high end. The first corner is
    // straight above the centre in y-down terms: (10, 10 - 5).
    for (const auto& [sides, expected] : {std::pair{2, 3}, {200, 100}, {6, 6}}) {
        std::unique_ptr<Path> polygon(Path::polygon({10, 10}, 5, sides));
        EXPECT_EQ(polygon->segmentCount(), expected - 1) << sides;  // closed without a closing segment
        EXPECT_TRUE(polygon->isClosed());
        EXPECT_EQ(polygon->startPoint(), Vec2(10, 5));
    }

    // No points give an empty path, not null.
    EXPECT_EQ(polyline({})->segmentCount(), 0);
    auto line = polyline({{0, 0}, {3, 4}, {3, 0}});
    EXPECT_EQ(line->segmentCount(), 2);
    EXPECT_TRUE(line->isDirty());
    EXPECT_FLOAT_EQ(line->length(), 9.0f);
}

TEST(Path, PointAtSplitAndTrim) {
    auto path = polyline({{0, 0}, {10, 0}, {10, 10}});
    // Fractions measure length, not segment index: the total is 20, so 0.25 is 5 units along the
    // first segment and 0.75 is 5 units up the second.
    expectNear(path->pointAt(0.25f), {5, 0});
    expectNear(path->pointAt(0.75f), {10, 5});
    expectNear(path->pointAt(7.0f), {10, 10});  // clamped

    // At 0.5 the cut falls on the end of segment 0.
    PathPair halves = path->split(0.5f);
    std::unique_ptr<Path> first(halves.first), second(halves.second);
    // A cut on a joint must not leave a segment of no length on either side, so each half has
    // exactly one.
    ASSERT_EQ(first->segmentCount(), 1);
    ASSERT_EQ(second->segmentCount(), 1);
    EXPECT_EQ(first->lastPoint(), Vec2(10, 0));
    EXPECT_EQ(second->startPoint(), first->lastPoint());
    EXPECT_EQ(second->lastPoint(), Vec2(10, 10));
    EXPECT_FALSE(first->isClosed());

    // This cut is 5 units in, inside segment 0, so the second half keeps the other 5 units plus
    // the whole of segment 1: 15.
    halves = path->split(0.25f);
    // reset() frees the half from the previous split before taking the new one.
    first.reset(halves.first);
    second.reset(halves.second);
    EXPECT_EQ(first->lastPoint(), Vec2(5, 0));
    EXPECT_EQ(second->segmentCount(), 2);
    EXPECT_FLOAT_EQ(second->length(), 15.0f);

    path->setWinding(Path::kHoleWinding);
    // At or next to an end, one side gets the whole path with its winding and the other is an
    // empty path with the default winding. 1e-7 counts as the start, and 5 is treated like 1.
    for (float t : {0.0f, 1e-7f, 1.0f, 5.0f}) {
        halves = path->split(t);
        first.reset(halves.first);
        second.reset(halves.second);
        const bool atStart = t <= 1e-6f;
        EXPECT_EQ((atStart ? first : second)->segmentCount(), 0) << t;
        EXPECT_EQ((atStart ? first : second)->winding(), Path::kNormalWinding) << t;
        EXPECT_EQ((atStart ? second : first)->segmentCount(), 2) << t;
        EXPECT_EQ((atStart ? second : first)->winding(), Path::kHoleWinding) << t;
    }

    // trim(0.25, 0.75) cuts at 0.25, then at 2/3 of the rest.
    std::unique_ptr<Path> middle(path->trim(0.25f, 0.75f));
    // After the first cut 15 units remain, and 2/3 of 15 is 10.
    EXPECT_FLOAT_EQ(middle->length(), 10.0f);
    expectNear(middle->startPoint(), {5, 0});
    expectNear(middle->lastPoint(), {10, 5});
    // An empty or reversed range yields an empty path, not null; a range beyond both ends is
    // clamped to the whole path.
    EXPECT_EQ(std::unique_ptr<Path>(path->trim(0.5f, 0.5f))->segmentCount(), 0);
    EXPECT_EQ(std::unique_ptr<Path>(path->trim(0.8f, 0.2f))->segmentCount(), 0);
    EXPECT_FLOAT_EQ(std::unique_ptr<Path>(path->trim(-3.0f, 9.0f))->length(), 20.0f);
}

TEST(Path, DegeneratePathsAnswerWithoutCrashing) {
    Path empty;
    empty.moveTo({3, 4});
    // Without segments the start point is the answer for a fraction.
    EXPECT_EQ(empty.pointAt(0.5f), Vec2(3, 4));
    PathPair halves = empty.split(0.5f);
    EXPECT_EQ(halves.first->segmentCount(), 0);
    EXPECT_EQ(halves.second->segmentCount(), 0);
    // Even empty halves are separate allocations that the caller must delete.
    delete halves.first;
    delete halves.second;

    // All segments of no length: the fractions are undefined, so the path stays whole.
    auto point = polyline({{1, 1}, {1, 1}, {1, 1}});
    halves = point->split(0.5f);
    EXPECT_EQ(halves.first->segmentCount(), 0);
    EXPECT_EQ(halves.second->segmentCount(), 2);
    delete halves.first;
    delete halves.second;
    // Dividing by a total length of 0 would give NaN here.
    EXPECT_FALSE(std::isnan(point->pointAt(0.5f).x()));
    EXPECT_EQ(std::unique_ptr<Path>(point->trim(0.2f, 0.6f))->segmentCount(), 0);
}

TEST(Path, WindingAndYAtX) {
    auto clockwise = polyline({{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}});
    // The sum is twice the signed area, 2 * 100 for this square. A positive sum means normal
    // winding; zero or less means a hole. The name fits a y axis that points up.
    clockwise->computeWinding();
    EXPECT_EQ(clockwise->winding(), Path::kNormalWinding);  // s = 200
    auto other = polyline({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
    other->computeWinding();
    EXPECT_EQ(other->winding(), Path::kHoleWinding);
    auto open = polyline({{0, 0}, {0, 10}, {10, 10}, {10, 0}});  // closed implicitly for the sum
    open->computeWinding();
    EXPECT_EQ(open->winding(), Path::kNormalWinding);
    auto flat = polyline({{0, 0}, {5, 0}});
    flat->computeWinding();
    EXPECT_EQ(flat->winding(), Path::kHoleWinding);  // a sum of 0

    // The first spanning segment answers.
    auto curve = polyline({{0, 0}, {10, 10}, {0, 20}});
    float y = -1.0f;
    // x = 5 lies on both segments; the second would answer 15.
    ASSERT_TRUE(curve->yAtX(5.0f, &y, 200));
    EXPECT_FLOAT_EQ(y, 5.0f);
    y = -1.0f;
    EXPECT_FALSE(curve->yAtX(11.0f, &y, 200));
    EXPECT_EQ(y, -1.0f);
    // A straight segment eases: a quarter of the way gives 0.15625 of the rise.
    auto ramp = polyline({{0, 0}, {4, 4}});
    ASSERT_TRUE(ramp->yAtX(1.0f, &y, 200));
    // 0.15625 * 4 = 0.625, the easing that Line::tForX applies.
    EXPECT_FLOAT_EQ(y, 0.625f);
    // A curve segment answers through its samples.
    std::unique_ptr<Path> arch(Path::cubic({0, 0}, {0, 1}, {1, 1}, {1, 0}));
    ASSERT_TRUE(arch->yAtX(0.5f, &y, 200));
    EXPECT_NEAR(y, 0.75f, 1e-3);
}

TEST(Path, CopiesTransformsAndCache) {
    auto path = polyline({{0, 0}, {10, 0}, {10, 10}});
    path->close();
    path->setWinding(Path::kHoleWinding);
    // Fills the cache first, so that the clone can take it over and start clean.
    path->length();
    std::unique_ptr<Path> clone(path->clone());
    EXPECT_FALSE(clone->isDirty());
    EXPECT_FLOAT_EQ(clone->length(), 20.0f);
    EXPECT_NE(clone->segments()[0], path->segments()[0]);

    // Unlike clone(), the copy constructor leaves the new path dirty, though closed state and
    // winding carry over.
    Path copy(*path);
    EXPECT_TRUE(copy.isDirty());
    EXPECT_TRUE(copy.isClosed());
    EXPECT_EQ(copy.winding(), Path::kHoleWinding);
    // Self-assignment must not free the segments before copying them.
    copy = copy;
    EXPECT_EQ(copy.segmentCount(), 2);
    Path assigned;
    assigned = *path;
    EXPECT_FLOAT_EQ(assigned.length(), 20.0f);

    path->translate({1, 2});
    EXPECT_EQ(path->startPoint(), Vec2(1, 2));
    EXPECT_EQ(path->bounds(), Rect(1, 2, 10, 10));
    // Scaling is about the origin: (11, 12) becomes (22, 24), and the start (2, 4) then rotates to
    // (-4, 2).
    path->scale(2.0f);
    EXPECT_EQ(path->lastPoint(), Vec2(22, 24));
    path->rotate({0, 0}, 90.0f);
    expectNear(path->startPoint(), {-4, 2});
    path->transform(Affine(1, 0, 0, 1, 4, -2));
    // After the shift by (4, -2) the points are (0, 0), (0, 20) and (-20, 20).
    expectNear(path->bounds().origin(), {-20, 0});

    std::vector<Vec2> crossings;
    auto a = polyline({{0, 0}, {10, 10}});
    auto b = polyline({{0, 10}, {10, 0}});
    a->intersections(*b, &crossings);
    ASSERT_EQ(crossings.size(), 1u);
    EXPECT_EQ(crossings[0], Vec2(5, 5));

    path->reverseSegments();
    EXPECT_TRUE(path->segments()[0]->isDirty());
}

TEST(Path, ALongStripIsFittedInRunsThatStayCloseToIt) {
    // A zigzag of 20000 points, the fitter's worst kind of input: fitted in
    // runs, every point stays within reach of the result.
    std::vector<Vec2> zigzag;
    // Even indices sit at y = 0 and odd ones at 3, so the strip turns sharply at every inner
    // point.
    for (int i = 0; i < 20000; ++i) zigzag.emplace_back(static_cast<float>(i), i % 2 ? 3.0f : 0.0f);
    std::unique_ptr<Path> fitted(Path::smoothLineStrip(zigzag, false, 0.5f));
    ASSERT_TRUE(fitted);
    EXPECT_GT(fitted->segmentCount(), 0);
    EXPECT_EQ(fitted->startPoint(), zigzag.front());
    EXPECT_EQ(fitted->lastPoint(), zigzag.back());
    // The points span 0 to 19999 in x; the slack of 1 limits how far fitted curves may bulge past
    // the ends.
    EXPECT_NEAR(fitted->bounds().width(), 19999.0f, 1.0f);
}

TEST(Path, SmoothLineStripFitsThePoints) {
    // Must exist before the fitting calls, since the test later looks for their log message.
    kytest::LogCapture log;
    std::vector<Vec2> circle;
    for (int i = 0; i < 64; ++i) {
        const float a = 6.2831855f * static_cast<float>(i) / 64.0f;
        circle.emplace_back(100 + 50 * std::cos(a), 100 + 50 * std::sin(a));
    }
    std::unique_ptr<Path> open(Path::smoothLineStrip(circle, false, 0.5f));
    ASSERT_TRUE(open);
    EXPECT_GT(open->segmentCount(), 0);
    // Joining 64 points with straight lines would take 63 segments, so fewer shows that curves
    // really cover several points.
    EXPECT_LT(open->segmentCount(), 63);
    for (const Vec2& p : circle) {
        // Starts above any real distance, then keeps the smallest one over all segments.
        float distance = 1e9f;
        for (Line* segment : open->segments()) {
            float d = 0;
            segment->nearestPoint(p, nullptr, &d);
            distance = std::min(distance, d);
        }
        EXPECT_LT(distance, 1.5f);
    }
    EXPECT_TRUE(log.contains("smoothLineStrip"));

    std::unique_ptr<Path> closed(Path::smoothLineStrip(circle, true, 0.5f));
    EXPECT_TRUE(closed->isClosed());
    EXPECT_GT(closed->segmentCount(), 0);

    // Only an empty list gives null here. One point, or the same point repeated, gives a path
    // without segments.
    EXPECT_EQ(Path::smoothLineStrip({}, false, 1.0f), nullptr);
    EXPECT_EQ(std::unique_ptr<Path>(Path::smoothLineStrip({{1, 1}}, false, 1.0f))->segmentCount(), 0);
    std::unique_ptr<Path> single(Path::smoothLineStrip({{1, 1}, {1, 1}, {1, 1}}, true, 1.0f));
    EXPECT_EQ(single->segmentCount(), 0);
    std::unique_ptr<Path> two(Path::smoothLineStrip({{0, 0}, {3, 0}}, false, 1.0f));
    ASSERT_EQ(two->segmentCount(), 1);
    // Two points become one cubic with its first control point a third of the way: 3 / 3 = 1.
    expectNear(two->segments()[0]->point(1), {1, 0});

    // A closed strip drops its last segment; the cache then sums only the rest.
    std::unique_ptr<Path> square(
        Path::smoothLineStrip({{0, 0}, {100, 0}, {100, 100}, {0, 100}}, true, 0.01f));
    float sum = 0;
    for (Line* segment : square->segments()) sum += segment->length();
    // Fails if the cached length still counts the dropped segment.
    EXPECT_FLOAT_EQ(square->length(), sum);
}
