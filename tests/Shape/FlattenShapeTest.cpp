#include <gtest/gtest.h>

#include <memory>

#include "Render/Shape/FlattenShape.h"
#include "Render/Shape/Shape.h"
#include "tests/support/LogCapture.h"

using namespace KYVideoEngine::Core;

namespace {

float signedArea(const FlattenShape& flatten, const PathCache& path) {
    const auto& pts = flatten.points();
    const PathFlattenPoint& a = pts[path.first];
    float area = 0;
    for (int i = 2; i < path.count; ++i) {
        const PathFlattenPoint& b = pts[path.first + i - 1];
        const PathFlattenPoint& c = pts[path.first + i];
        area += (c.x - a.x) * (b.y - a.y) - (b.x - a.x) * (c.y - a.y);
    }
    return area * 0.5f;
}

}  // namespace

TEST(FlattenShape, RunsClosingAndMerging) {
    FlattenShape flatten;
    Shape empty;
    flatten.build(&empty, 1.0f);
    Shape noSegments;
    noSegments.moveTo(1, 1);
    flatten.build(&noSegments, 1.0f);
    EXPECT_TRUE(flatten.paths().empty());
    EXPECT_TRUE(flatten.points().empty());

    // A closed outline ending on its start keeps the point once; an open one
    // meeting its start becomes closed; points closer than 1e-6 merge.
    Shape shape;
    shape.rect(0, 0, 10, 10);  // three segments, closed by flag
    shape.moveTo(20, 0);
    shape.lineTo(30, 0);
    shape.lineTo(30, 0.0000001f);
    shape.lineTo(30, 10);
    shape.lineTo(20, 0);
    shape.moveTo(50, 50);
    shape.lineTo(50, 50.0000001f);
    shape.moveTo(20, 0);  // starts where an earlier path is: its own first point still counts
    shape.lineTo(25, 5);
    flatten.build(&shape, 1.0f);
    ASSERT_EQ(flatten.paths().size(), 4u);
    const PathCache& rect = flatten.paths()[0];
    EXPECT_EQ(rect.count, 4);
    EXPECT_TRUE(rect.closed);
    const PathCache& triangle = flatten.paths()[1];
    EXPECT_EQ(triangle.count, 3);
    EXPECT_TRUE(triangle.closed);
    EXPECT_EQ(triangle.first, 4);
    const PathCache& point = flatten.paths()[2];
    EXPECT_EQ(point.count, 0);
    EXPECT_TRUE(point.closed);
    EXPECT_EQ(flatten.paths()[3].count, 2);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(flatten.points()[i].flags & PathFlattenPoint::Corner);

    flatten.clear();
    EXPECT_TRUE(flatten.points().empty());
    EXPECT_EQ(flatten.tolerance(), 0.25f);
}

TEST(FlattenShape, HolesRunAgainstOuterPaths) {
    Shape shape;
    shape.rect(0, 0, 100, 100);
    shape.rect(25, 25, 50, 50);
    shape.setWinding(2);  // the second one, same turning direction
    FlattenShape flatten;
    flatten.build(&shape, 1.0f);
    ASSERT_EQ(flatten.paths().size(), 2u);
    EXPECT_GT(signedArea(flatten, flatten.paths()[0]), 0.0f);
    EXPECT_LT(signedArea(flatten, flatten.paths()[1]), 0.0f);
    EXPECT_EQ(flatten.paths()[1].winding, 2);
}

TEST(FlattenShape, CurveToleranceFollowsTheScale) {
    Shape circle;
    circle.circle(0, 0, 100);
    FlattenShape flatten;
    // Each halving of a curve divides its flatness error by four, so a larger
    // pixel size in shape units stops the halving earlier.
    int previous = 1 << 20;
    for (float scale : {0.25f, 1.0f, 2.0f, 8.0f, 256.0f}) {
        flatten.clear();
        flatten.build(&circle, scale);
        const int count = flatten.paths()[0].count;
        if (scale == 2.0f) {
            EXPECT_LE(count, previous);
        } else {
            EXPECT_LT(count, previous) << scale;
        }
        previous = count;
    }
    EXPECT_GT(previous, 4);
    // Only the end points of the four curves carry Corner (the last one is
    // the first point, where the closed outline ends).
    int corners = 0;
    for (int i = 0; i < flatten.paths()[0].count; ++i)
        corners += (flatten.points()[i].flags & PathFlattenPoint::Corner) ? 1 : 0;
    EXPECT_EQ(corners, 4);

    // A cubic with collinear control points adds only its end point.
    Shape straight;
    straight.moveTo(0, 0);
    straight.bezierTo(1, 0, 2, 0, 3, 0);
    flatten.clear();
    flatten.build(&straight, 1.0f);
    EXPECT_EQ(flatten.paths()[0].count, 2);

    // A huge curve stops refining at level 10: at most 1024 points per curve.
    Shape huge;
    huge.moveTo(0, 0);
    huge.bezierTo(0, 1e7f, 1e7f, 1e7f, 1e7f, 0);
    flatten.clear();
    flatten.build(&huge, 1.0f);
    EXPECT_LE(flatten.points().size(), 1025u);
}

TEST(FlattenShape, CurvesAreNoLongerHalvedPastThePointLimit) {
    kytest::LogCapture log;
    // Loops of 2e5 pixels flatten only at deep levels, hundreds of points
    // each, until the limit is reached.
    Shape shape;
    shape.moveTo(0, 0);
    for (int i = 1; i <= 2000; ++i) shape.bezierTo(2e5f, 2e5f, -2e5f, 2e5f, static_cast<float>(i), 0);
    FlattenShape flatten;
    flatten.build(&shape, 1.0f);
    EXPECT_LE(flatten.points().size(), FlattenShape::kMaxPoints + 2000);
    EXPECT_GE(flatten.points().size(), FlattenShape::kMaxPoints / 2);
    EXPECT_TRUE(log.contains("the rest of the curves are drawn as straight steps"));
}
