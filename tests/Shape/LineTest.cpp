/*
 * Checks the numeric behaviour of straight segments: linear evaluation against eased lookup by x,
 * hit tests, crossings, dirty tracking and splitting. Each test builds its own segments, so
 * nothing carries over between tests. Output arguments are often preloaded with a marker value,
 * which shows whether a failed call wrote to them. Calling length() refreshes a segment's cache
 * and clears its dirty flag before the next edit is checked.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "Render/Shape/Bezier.h"
#include "Render/Shape/Line.h"

using namespace KYVideoEngine::Core;

TEST(Line, PointAtAndEasedTForX) {
    Line line(0, 0, 4, 2);
    EXPECT_EQ(line.pointAt(0.5f), Vec2(2, 1));
    EXPECT_EQ(line.pointAt(1.0f).x(), 4.0f);
    EXPECT_EQ(line.pointAt(1.0f).y(), 2.0f);
    EXPECT_EQ(line.pointAt(1.5f), Vec2(6, 3));  // extrapolates

    // tForX eases the fraction u along x as u * u * (3 - 2u): x = 1 on flat is u = 0.25, so 0.0625
    // * 2.5 = 0.15625. On reversed the same x is u = 0.75, giving 0.84375. Outside the segment the
    // answer is -1 below its x range and 2 above it, whichever way the segment runs.
    Line flat(0, 0, 4, 0);
    Line reversed(4, 0, 0, 0);
    const struct {
        Line* line;
        float x, t;
    } cases[] = {
        {&flat, 0, 0},       {&flat, 1, 0.15625f}, {&flat, 2, 0.5f},  {&flat, 4, 1},
        {&flat, -0.5f, -1},  {&flat, 5, 2},        {&reversed, 4, 0}, {&reversed, 1, 0.84375f},
        {&reversed, -1, -1}, {&reversed, 4.5f, 2},
    };
    for (const auto& c : cases) EXPECT_FLOAT_EQ(c.line->tForX(c.x, 200), c.t) << "x = " << c.x;
}

TEST(Line, DegenerateSegmentsGiveFiniteAnswers) {
    // A vertical segment reaches its own x at its start.
    Line vertical(3, 0, 3, 5);
    // With no width there is no fraction to compute, so only the side of x = 3 decides: 0 on it,
    // -1 below, 2 above.
    EXPECT_EQ(vertical.tForX(3, 200), 0.0f);
    EXPECT_EQ(vertical.tForX(2.9f, 200), -1.0f);
    EXPECT_EQ(vertical.tForX(3.1f, 200), 2.0f);

    // A segment of no length is hit near its point, at t = 0.
    Line point(1, 1, 1, 1);
    float t = -5.0f;
    EXPECT_TRUE(point.hitTest({1.5f, 1}, &t, 1.0f));
    EXPECT_EQ(t, 0.0f);
    // Reset so that the miss shows t is left untouched.
    t = -5.0f;
    EXPECT_FALSE(point.hitTest({3, 1}, &t, 1.0f));
    EXPECT_EQ(t, -5.0f);
    float distance = -1.0f;
    const Vec2 nearest = point.nearestPoint({4, 5}, &t, &distance);
    EXPECT_EQ(nearest, Vec2(1, 1));
    EXPECT_FLOAT_EQ(distance, 5.0f);
}

TEST(Line, HitTestBoundsBySquareRootOfTolerance) {
    Line line(0, 0, 10, 0);
    float t = -1.0f;
    // da + db - length: 1.9 and 2.1 against sqrt(4) = 2.
    const float h19 = std::sqrt(((10.0f + 1.9f) / 2) * ((10.0f + 1.9f) / 2) - 25.0f);
    const float h21 = std::sqrt(((10.0f + 2.1f) / 2) * ((10.0f + 2.1f) / 2) - 25.0f);
    // h19 makes da = db = 5.95, so the excess over the length is 1.9 and t is 5.95 / 10.
    EXPECT_TRUE(line.hitTest({5, h19}, &t, 4.0f));
    EXPECT_NEAR(t, 0.595f, 1e-5);  // da / length, not the parameter of the foot
    EXPECT_FALSE(line.hitTest({5, h21}, nullptr, 4.0f));
    EXPECT_TRUE(line.hitTest({2, 0}, &t, 4.0f));
    EXPECT_FLOAT_EQ(t, 0.2f);
}

TEST(Line, IntersectionsAndBoxes) {
    std::vector<Vec2> out{{9, 9}};
    Line a(0, 0, 2, 2);
    Line touching(2, 2, 4, 0);
    a.intersections(&touching, &out);
    ASSERT_EQ(out.size(), 2u);  // appended, not cleared
    EXPECT_EQ(out[1], Vec2(2, 2));

    Line overlapping(1, 1, 3, 3);
    out.clear();
    a.intersections(&overlapping, &out);
    EXPECT_TRUE(out.empty());

    Line h1(0, 1, 5, 1), h2(2, 1, 8, 1);
    // Collinear boxes without height do not overlap, while the parallel d1 and d2 never meet and
    // yet their boxes do.
    EXPECT_FALSE(h1.boundsOverlap(&h2));
    Line d1(0, 0, 2, 2), d2(1, 0, 3, 2);
    EXPECT_TRUE(d1.boundsOverlap(&d2));
    EXPECT_EQ(Line(3, 4, 1, 0).bounds(), Rect(1, 0, 2, 4));
    EXPECT_FLOAT_EQ(Line(3, 4, 0, 0).length(), 5.0f);

    // A straight segment against a curve reports (t on the curve, fraction along the segment).
    Bezier arch(0, 0, 0, 1, 1, 1, 1, 0);
    out.clear();
    Line vertical(0.5f, -1, 0.5f, 1);
    vertical.intersections(&arch, &out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_NEAR(out[0].x(), 0.5f, 1e-4);
    EXPECT_NEAR(out[0].y(), 0.875f, 1e-4);  // y = 0.75 is 1.75 of 2 along the segment
}

TEST(Line, EditsMarkDirtyOnlyWhenTheyChangeSomething) {
    Line line(1, 1, 3, 2);
    line.length();
    ASSERT_FALSE(line.isDirty());
    // Edits without effect must keep the cached length. transform() differs: even the identity
    // matrix at the end marks the segment dirty.
    line.translate({0, 0});
    line.rotate({5, 5}, 0.0f);
    line.scale(1.0f);
    EXPECT_FALSE(line.isDirty());
    line.translate({1, 0});
    EXPECT_TRUE(line.isDirty());
    line.length();
    line.rotate({0, 0}, 90.0f);
    EXPECT_TRUE(line.isDirty());
    // The translation moved this point to (2, 1); 90 degrees about the origin takes it to (-1, 2).
    EXPECT_NEAR(line.point(0).x(), -1.0f, 1e-5);
    EXPECT_NEAR(line.point(0).y(), 2.0f, 1e-5);
    line.length();
    line.scale(2.0f);
    EXPECT_TRUE(line.isDirty());
    line.length();
    line.transform(Affine(1, 0, 0, 1, 0, 0));
    EXPECT_TRUE(line.isDirty());
}

TEST(Line, SplitKeepsTheAncestorRangeAndCloneKeepsTheCache) {
    Line line(0, 0, 8, 0);
    line.setTStart(0.5f);
    line.setTEnd(1.0f);
    const LinePair halves = line.split(0.25f);
    std::unique_ptr<Line> left(halves.left), right(halves.right);
    EXPECT_EQ(left->endPoint(), Vec2(2, 0));
    // The halves divide the parent's own range, not 0 to 1: the cut is at 0.5 + 0.25 * (1.0 - 0.5)
    // = 0.625.
    EXPECT_FLOAT_EQ(left->tStart(), 0.5f);
    EXPECT_FLOAT_EQ(left->tEnd(), 0.625f);
    EXPECT_FLOAT_EQ(right->tStart(), 0.625f);
    EXPECT_FLOAT_EQ(right->tEnd(), 1.0f);

    std::unique_ptr<Line> piece(line.subSegment(0.25f, 0.75f));
    EXPECT_EQ(piece->startPoint(), Vec2(2, 0));
    EXPECT_EQ(piece->endPoint(), Vec2(6, 0));

    std::unique_ptr<Line> dirtyCopy(line.clone());
    EXPECT_TRUE(dirtyCopy->isDirty());
    line.length();
    std::unique_ptr<Line> cleanCopy(line.clone());
    EXPECT_FALSE(cleanCopy->isDirty());
    EXPECT_FLOAT_EQ(cleanCopy->length(), 8.0f);
    EXPECT_FLOAT_EQ(cleanCopy->tStart(), 0.5f);
    EXPECT_FALSE(cleanCopy->isCurve());
}

TEST(Line, MapRangeAndSegmentCrossings) {
    EXPECT_FLOAT_EQ(mapRange(0.5f, 0, 1, 10, 20), 15.0f);
    EXPECT_FLOAT_EQ(smoothStep(0, 4, 1), 0.15625f);
    Vec2 out(7, 7);
    EXPECT_TRUE(intersectSegments({0, 0}, {2, 0}, {1, -1}, {1, 1}, &out));
    EXPECT_EQ(out, Vec2(1, 0));
    // One marker serves three misses: a crossing beyond the end, parallel segments, and segments
    // of no length.
    out.set(7, 7);
    EXPECT_FALSE(intersectSegments({0, 0}, {2, 0}, {3, -1}, {3, 1}, &out));
    EXPECT_FALSE(intersectSegments({0, 0}, {2, 0}, {0, 1}, {2, 1}, &out));
    EXPECT_FALSE(intersectSegments({0, 0}, {0, 0}, {0, 0}, {0, 0}, &out));
    EXPECT_EQ(out, Vec2(7, 7));
}
