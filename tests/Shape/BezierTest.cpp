/*
 * Checks curve maths against values that can be worked out by hand: boxes, lengths, splits,
 * crossings, roots and constructions. Small helpers compare points within a tolerance, and the
 * tests feed them results from curve objects and from free functions. Several tests share the arch
 * 0,0 0,1 1,1 1,0, whose height at t is 3t(1 - t). Crossings arrive as pairs of t values, the
 * first for the curve asked, the second for its partner. Curves returned as raw pointers belong to
 * the caller, so the tests wrap them in unique_ptr.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "Render/Shape/Bezier.h"
#include "Render/Shape/BezierUtil.h"

using namespace KYVideoEngine::Core;

namespace {

// The tolerance is absolute and applies per axis, so curves hundreds of units wide need a larger
// one than the default. A failure is reported at the lines in here, not at the caller's.
void expectNear(const Vec2& actual, const Vec2& expected, float tol = 1e-4f) {
    EXPECT_NEAR(actual.x(), expected.x(), tol);
    EXPECT_NEAR(actual.y(), expected.y(), tol);
}

// The size check guards the indexing below. ASSERT leaves only this helper, so the calling test
// goes on after a mismatch.
void expectPoints(const Line& curve, const std::vector<Vec2>& expected) {
    ASSERT_EQ(curve.points().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) expectNear(curve.points()[i], expected[i]);
}

bool finite(const Rect& r) {
    return std::isfinite(r.x()) && std::isfinite(r.y()) && std::isfinite(r.width()) &&
           std::isfinite(r.height());
}

}  // namespace

TEST(Bezier, ArchValues) {
    Bezier arch(0, 0, 0, 1, 1, 1, 1, 0);
    EXPECT_FALSE(arch.isDirty());
    // The box fits the curve, not its control points: the height peaks at 3 * 0.5 * 0.5 = 0.75,
    // while the control points reach 1.
    EXPECT_EQ(arch.bounds(), Rect(0, 0, 1, 0.75f));
    // The speed along the arch is 3 - 6t(1 - t), which integrates over 0 to 1 to 3 - 1 = 2.
    EXPECT_NEAR(arch.length(), 2.0f, 1e-3);
    expectNear(arch.pointAt(0.5f), {0.5f, 0.75f});
    EXPECT_TRUE(arch.isCurve());
    EXPECT_EQ(arch.derivativeLists().size(), 3u);

    const LinePair halves = arch.split(0.5f);
    std::unique_ptr<Line> left(halves.left), right(halves.right);
    // Repeated midpoints give these: {0, 0.5}, {0.5, 1}, {1, 0.5}, then {0.25, 0.75}, {0.75,
    // 0.75}, then the shared point {0.5, 0.75}.
    expectPoints(*left, {{0, 0}, {0, 0.5f}, {0.25f, 0.75f}, {0.5f, 0.75f}});
    expectPoints(*right, {{0.5f, 0.75f}, {0.75f, 0.75f}, {1, 0.5f}, {1, 0}});
    // The halves remember which part of the parent's t range they cover.
    EXPECT_EQ(left->tEnd(), 0.5f);
    EXPECT_EQ(right->tStart(), 0.5f);
    EXPECT_EQ(right->tEnd(), 1.0f);

    // Here x(t) = 3t^2 - 2t^3, so 0, 0.5 and 1 map to themselves. For -1 and 2 the result is
    // neither clamped to 0..1 nor a solution of the cubic, since x(-1) is 5.
    const struct { float x, t; } cases[] = {{0.5f, 0.5f}, {0, 0}, {1, 1}, {-1, -1}, {2, 2}};
    for (const auto& c : cases) EXPECT_NEAR(arch.tForX(c.x, 200), c.t, 1e-4) << "x = " << c.x;

    // Normals: of p1 - p0 at 0 and of p3 - p2 at 1, as (-dy, dx) / length.
    expectNear(arch.normalAt(0.0f), {-1, 0});
    expectNear(arch.normalAt(1.0f), {1, 0});
    // The first two points coincide, so p1 - p0 has length 0 and its normal is NaN; callers have
    // to expect that.
    Bezier flatStart(0, 0, 0, 0, 1, 1, 1, 0);
    EXPECT_TRUE(std::isnan(flatStart.normalAt(0.0f).x()));
}

TEST(Bezier, BoxesAtNegativeCoordinatesAndQuadratics) {
    Bezier low(-4, -4, -3, -2, -2, -2, -1, -4);
    // The top is -4 + 2 * 0.75 = -2.5. With only negative coordinates, a maximum that started at 0
    // would wrongly stretch the box to the origin.
    EXPECT_EQ(low.bounds(), Rect(-4, -4, 3, 1.5f));

    Bezier quad(std::vector<Vec2>{{0, 0}, {1, 2}, {2, 0}});
    EXPECT_EQ(quad.type(), 2);
    ASSERT_EQ(quad.derivativeLists().size(), 2u);
    EXPECT_EQ(quad.derivativeLists()[0].size(), 2u);
    EXPECT_EQ(quad.derivativeLists()[1].size(), 1u);
    EXPECT_EQ(quad.bounds(), Rect(0, 0, 2, 1));

    // A curve cannot hold five points: a bad count gives a curve of no length.
    Bezier bad(std::vector<Vec2>{{3, 4}, {5, 6}});
    EXPECT_EQ(bad.type(), 3);
    EXPECT_EQ(bad.length(), 0.0f);
}

TEST(Bezier, SampledPointsAreCachedPerStepCount) {
    Bezier arch(0, 0, 0, 1, 1, 1, 1, 0);
    // Four steps give five points, as both ends count. The reference points into the curve's own
    // cache, so it is not read again once another step count has been asked for.
    const std::vector<Vec2>& four = arch.sampledPoints(4);
    ASSERT_EQ(four.size(), 5u);
    EXPECT_EQ(four.front().x(), 0.0f);
    EXPECT_EQ(four.back().x(), 1.0f);
    EXPECT_EQ(four.back().y(), 0.0f);
    const Vec2* first = four.data();
    // An unchanged address shows that the second call reused the stored points.
    EXPECT_EQ(arch.sampledPoints(4).data(), first);
    EXPECT_EQ(arch.sampledPoints(8).size(), 9u);
    arch.translate({1, 0});
    // Moving the curve has to drop the cached points; stale ones would still start at x = 0.
    EXPECT_EQ(arch.sampledPoints(8).front().x(), 1.0f);

    // A translation by nothing changes nothing.
    const auto lists = arch.derivativeLists();
    arch.translate({0, 0});
    EXPECT_EQ(arch.derivativeLists().size(), lists.size());
    EXPECT_FALSE(arch.isDirty());
    expectNear(arch.normalAt(0.0f), {-1, 0});
}

TEST(Bezier, LineIntersections) {
    std::vector<Vec2> out;
    Bezier wave(0, 0, 1, 2, 2, 0, 3, 1);
    wave.lineIntersections({0, 0.5f}, {3, 0.5f}, &out);
    ASSERT_EQ(out.size(), 1u);
    // Curve and line both run as x = 3t, so the two parameters agree. The height 6t - 12t^2 + 7t^3
    // later dips only to about 0.70, so there is no second crossing at 0.5.
    expectNear(out[0], {0.10344f, 0.10344f});

    // Aligned to this line the cubic coefficient is 0: no number, no result.
    out.clear();
    Bezier arch(0, 0, 0, 1, 1, 1, 1, 0);
    arch.lineIntersections({0, 0.5f}, {1, 0.5f}, &out);
    EXPECT_TRUE(out.empty());

    // Through intersections: a curve against a straight segment.
    Line across(0, 0.5f, 3, 0.5f);
    wave.intersections(&across, &out);
    ASSERT_EQ(out.size(), 1u);
}

TEST(Bezier, CurveCrossingsAndSelfCrossings) {
    // The halving stops at pieces under half a unit: crossings are good to about that.
    Bezier a(0, 0, 100, 300, 200, 300, 300, 0);
    Bezier b(0, 200, 100, -100, 200, -100, 300, 200);
    std::vector<Vec2> out;
    // The curves mirror each other about y = 100 and cross near t = 0.127 and 0.873. The test
    // compares positions and does not fix how many results come back.
    a.intersections(&b, &out);
    ASSERT_FALSE(out.empty());
    for (const Vec2& ts : out) expectNear(a.pointAt(ts.x()), b.pointAt(ts.y()), 1.0f);

    // A loop crosses itself.
    Bezier loop(0, 0, 300, 300, -200, 300, 100, 0);
    out.clear();
    // A null partner asks for crossings of the curve with itself; this loop has one at about t =
    // 0.067 and 0.933.
    loop.intersections(nullptr, &out);
    ASSERT_FALSE(out.empty());
    for (const Vec2& ts : out) {
        // Neighbouring pieces share an end point, so a pair of nearly equal t values would be no
        // real crossing.
        EXPECT_GT(std::abs(ts.x() - ts.y()), 0.1f);
        expectNear(loop.pointAt(ts.x()), loop.pointAt(ts.y()), 1.0f);
    }
}

TEST(Bezier, CoincidentCurvesEndQuicklyWithBoundedResults) {
    Bezier a(0, 0, 3000, 9000, 6000, -9000, 9000, 0);
    Bezier b(0, 0, 3000, 9000, 6000, -9000, 9000, 0);
    std::vector<Vec2> out;
    const auto start = std::chrono::steady_clock::now();
    // On identical curves, overlapping boxes turn up along the whole length at each level of
    // halving, so only a cap on the results keeps the work finite.
    pairIteration(&a, &b, &out);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LE(out.size(), 4096u);
    EXPECT_LT(seconds, 10.0);  // unbounded, this halving would run for hours
    // x is 9000t on both curves, so a shared point must have the same t on both.
    for (const Vec2& ts : out) EXPECT_NEAR(ts.x(), ts.y(), 0.05f);
}

TEST(Bezier, PointCurveKeepsNaNNormalButAnswersFinitely) {
    Bezier point(2, 3, 2, 3, 2, 3, 2, 3);
    EXPECT_TRUE(std::isnan(point.normalAt(0.5f).x()));
    EXPECT_FALSE(point.isSimple());
    // The null entry shows that reduce empties the vector it is given, even when it adds nothing.
    std::vector<Line*> pieces{nullptr};
    point.reduce(&pieces);
    EXPECT_TRUE(pieces.empty());  // the reduction ends at once

    EXPECT_EQ(point.bounds(), Rect(2, 3, 0, 0));
    EXPECT_TRUE(finite(point.bounds()));
    EXPECT_EQ(point.length(), 0.0f);
    for (float x : {1.0f, 2.0f, 3.0f}) EXPECT_FALSE(std::isnan(point.tForX(x, 200))) << x;
    EXPECT_EQ(point.tForX(2.0f, 200), 0.0f);

    std::vector<Vec2> out;
    Line through(0, 3, 4, 3);
    point.intersections(&through, &out);
    Bezier other(0, 0, 1, 5, 3, 5, 4, 0);
    point.intersections(&other, &out);
    point.intersections(nullptr, &out);
    through.intersections(&point, &out);
    // The number of results is left open; what matters is that the NaN normal does not leak into
    // them.
    for (const Vec2& v : out) EXPECT_FALSE(std::isnan(v.x()) || std::isnan(v.y()));
}

TEST(Bezier, HitTestAndNearestPoint) {
    Bezier arch(0, 0, 0, 1, 1, 1, 1, 0);
    float t = -1.0f;
    EXPECT_TRUE(arch.hitTest({0.5f, 0.75f}, &t, 0.01f));
    EXPECT_NEAR(t, 0.5f, 0.01f);
    EXPECT_FALSE(arch.hitTest({0.5f, 0.5f}, &t, 0.01f));
    float distance = -1.0f;
    const Vec2 nearest = arch.nearestPoint({0.5f, 1.0f}, &t, &distance);
    expectNear(nearest, {0.5f, 0.75f}, 1e-3f);
    EXPECT_NEAR(distance, 0.25f, 1e-3);
    EXPECT_NEAR(t, 0.5f, 1e-3);

    const LinePair halves = arch.split(0.5f);
    std::unique_ptr<Line> copy(halves.left), other(halves.right);
    std::unique_ptr<Line> sub(copy->clone());  // a curve's clone starts its range over
    // The half itself ends at 0.5, so 1 shows that the clone does not copy the range.
    EXPECT_EQ(sub->tEnd(), 1.0f);
}

TEST(Bezier, Constructions) {
    std::unique_ptr<Bezier> q(Bezier::quadraticThroughPoints({0, 0}, {1, 1}, {2, 0}, 0.5f));
    // The chord point at t = 0.5 is {1, 0}. The middle point lies 1 above it and the hull ratio is
    // 1, so the control point lies another 1 / 1 higher, at y = 2.
    expectPoints(*q, {{0, 0}, {1, 2}, {2, 0}});
    expectNear(q->pointAt(0.5f), {1, 1});
    q.reset(Bezier::quadraticThroughPoints({0, 0}, {1, 1}, {2, 0}, 0.0f));
    // With t = 0 the middle point replaces the start, and with t = 1 the end, so the point passed
    // for that end is absent from the result.
    expectPoints(*q, {{1, 1}, {1, 1}, {2, 0}});
    q.reset(Bezier::quadraticThroughPoints({0, 0}, {1, 1}, {2, 0}, 1.0f));
    expectPoints(*q, {{0, 0}, {1, 1}, {1, 1}});

    std::unique_ptr<Bezier> c(Bezier::cubicThroughPoints({0, 0}, {1, 1}, {2, 0}, 0.5f));
    expectPoints(*c, {{0, 0}, {-2, 4.0f / 3}, {4, 4.0f / 3}, {2, 0}});
    expectNear(c->pointAt(0.5f), {1, 1});
    EXPECT_NEAR(c->derivative(0.5f).y(), 0.0f, 1e-4);

    Vec2 a, b, cc;
    Bezier::constructionPoints(2, {0, 0}, {1, 1}, {2, 0}, &a, &b, &cc, 0.5f);
    expectNear(a, {1, 2});
    expectNear(b, {1, 1});
    expectNear(cc, {1, 0});
    Bezier::constructionPoints(3, {0, 0}, {1, 1}, {2, 0}, &a, &b, &cc, 0.5f);
    // For a cubic the hull ratio at 0.5 is 3, so the height is 1 + 1/3.
    expectNear(a, {1, 4.0f / 3});

    // With s = t^n + (1 - t)^n, the hull ratio is |s - 1| / s and the chord ratio (1 - t)^n / s;
    // for t = 0.25 and n = 2, s is 0.625, giving 0.6 and 0.9. At t = 0 and t = 1 the chord ratio
    // is t itself instead. A single argument is the degree n, with t taken as 0.5.
    const struct {
        float value, expected;
    } ratios[] = {
        {hullRatio(0.5f, 2), 1},
        {hullRatio(0.5f, 3), 3},
        {hullRatio(0.25f, 2), 0.6f},
        {hullRatio(0.25f, 3), 9.0f / 7},
        {chordRatio(0.5f, 3), 0.5f},
        {chordRatio(0.25f, 2), 0.9f},
        {chordRatio(0.25f, 3), 27.0f / 28},
        {chordRatio(0.0f, 2), 0},
        {chordRatio(1.0f, 3), 1},
        {hullRatio(2), 1},
        {chordRatio(2), 0.5f},
    };
    for (const auto& r : ratios) EXPECT_NEAR(r.value, r.expected, 1e-5);

    Bezier quad(0, 0, 3, 3, 6, 0);
    std::unique_ptr<Bezier> raised(quad.elevateDegree());
    ASSERT_TRUE(raised);
    // The inner points lie two thirds of the way from an end to the old control point: 2/3 of {3,
    // 3} is {2, 2}.
    expectPoints(*raised, {{0, 0}, {2, 2}, {4, 2}, {6, 0}});
    EXPECT_EQ(raised->elevateDegree(), nullptr);  // no degree above a cubic

    EXPECT_TRUE(Bezier(0, 0, 0, 1, 1, 1, 1, 0).isClockwise());
    EXPECT_FALSE(Bezier(0, 0, 0, -1, 1, -1, 1, 0).isClockwise());
    EXPECT_FALSE(Bezier(0, 0, 1, 0, 2, 0).isClockwise());

    // The leftover 5 shows that old contents are dropped.
    std::vector<float> inflections{5};
    Bezier(0, 0, 1, 2, 2, -2, 4, 0).findInflections(&inflections);
    ASSERT_EQ(inflections.size(), 1u);
    // The condition reduces to 3t^2 + 5t - 3 = 0; its other root, about -2.14, is outside the
    // curve.
    EXPECT_NEAR(inflections[0], 0.4684f, 1e-3);
    Bezier(0, 0, 1, 1, 2, -1, 3, 0).findInflections(&inflections);
    EXPECT_TRUE(inflections.empty());
    Bezier(0, 0, 0, 1, 1, 1, 1, 0).findInflections(&inflections);
    EXPECT_TRUE(inflections.empty());
    quad.findInflections(&inflections);
    EXPECT_TRUE(inflections.empty());

    std::unique_ptr<Bezier> straight(lineAsCubic({0, 0}, {3, 6}));
    expectPoints(*straight, {{0, 0}, {1, 2}, {2, 4}, {3, 6}});
}

TEST(BezierUtil, NumericHelpers) {
    Bezier straight(0, 0, 1, 0, 2, 0, 3, 0);
    EXPECT_NEAR(arcLength([](float t, const Bezier& c) { return c.derivative(t); }, straight), 3.0f, 1e-5);
    EXPECT_TRUE(between(1.0000005f, 0, 1));
    EXPECT_FALSE(between(1.1f, 0, 1));
    int index = -1;
    float distance = -1;
    // Samples 1 and 2 are equally near; the first one wins.
    closestSample({{0, 0}, {1, 0}, {1, 0}}, {1, 0}, &distance, &index);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(distance, 0.0f);

    std::vector<float> roots{9};
    lineRoots({{0, -1}, {1, 3}, {2, -1}}, {0, 0}, {2, 0}, &roots);
    ASSERT_EQ(roots.size(), 2u);
    // The height is -1 + 8t - 8t^2, so the roots are 0.5 -/+ 0.35355.
    EXPECT_NEAR(roots[0], 0.14645f, 1e-4);
    EXPECT_NEAR(roots[1], 0.85355f, 1e-4);
    // These heights fall evenly, so the t^2 term is 0 and the equation is linear: 2 - 2t = 0. The
    // hit at x = 2 also shows that the line extends past its second point.
    lineRoots({{0, 2}, {1, 1}, {2, 0}}, {0, 0}, {1, 0}, &roots);
    ASSERT_EQ(roots.size(), 1u);
    EXPECT_NEAR(roots[0], 1.0f, 1e-6);

    derivativeRoots({1, 1}, &roots);
    EXPECT_TRUE(roots.empty());
    derivativeRoots({2, -2}, &roots);
    ASSERT_EQ(roots.size(), 1u);
    EXPECT_EQ(roots[0], 0.5f);
    // std::pow gives NaN for a negative base with a fractional exponent, so the sign needs
    // separate care.
    EXPECT_NEAR(cubeRoot(-8.0f), -2.0f, 1e-5);

    Vec2 out(7, 7);
    EXPECT_TRUE(intersectLines(0, 0, 2, 2, 0, 2, 2, 0, &out));
    expectNear(out, {1, 1});
    EXPECT_TRUE(intersectLines(0, 0, 1, 0, 5, -1, 5, 1, &out));
    // The meeting point lies far beyond the first segment's end at x = 1: the inputs are endless
    // lines, not segments.
    expectNear(out, {5, 0});
    out.set(7, 7);
    EXPECT_FALSE(intersectLines(0, 0, 1, 0, 0, 1, 1, 1, &out));
    // Parallel lines leave the output untouched, which the 7, 7 makes visible.
    EXPECT_EQ(out, Vec2(7, 7));

    Line s1(0, 0, 1, 1), s2(2, 3, 4, 5);
    EXPECT_EQ(boundsOfSegments({&s1, &s2}), Rect(0, 0, 4, 5));
    const Rect none = boundsOfSegments({});
    // With no segments, the minimum stays at 1e8 and the maximum at -1e8, hence the negative size.
    // Test isEmpty before using such a box.
    EXPECT_EQ(none, Rect(1e8f, 1e8f, -2e8f, -2e8f));
    EXPECT_TRUE(none.isEmpty());

    // Pieces whose boxes only touch are not pursued.
    Line left(0, 0, 1, 1), right(1, 1, 2, 0);
    std::vector<Vec2> crossings;
    pairIteration(&left, &right, &crossings);
    EXPECT_TRUE(crossings.empty());
}
