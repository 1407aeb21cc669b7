/*
 * Compares the control points from curveControlPoints with the elements smoothCurvePath builds
 * from the same points, then tests them against the equations of a natural cubic spline. Fixed
 * values for a single segment and inputs too short for a curve follow.
 */
#include <gtest/gtest.h>

#include <QPainterPath>

#include "editor/helper/SmoothCurve.h"

using namespace KYZUVideoEngine::Cutbench;

namespace {

// The label and the index name the failing point, since one loop checks many.
void expectNear(const QPointF& actual, const QPointF& expected, const char* what, int i) {
    EXPECT_NEAR(actual.x(), expected.x(), 1e-9) << what << " " << i;
    EXPECT_NEAR(actual.y(), expected.y(), 1e-9) << what << " " << i;
}

}  // namespace

TEST(SmoothCurve, ThePathRunsThroughEveryPointWithSmoothJoins) {
    const QVector<QVector<QPointF>> cases = {
        {{0, 0}, {3, 3}},
        {{0, 0}, {1, 2}, {2, 4}},
        {{0, 0}, {10, 35}, {20, -4}, {30, 12}, {40, 12}, {50, 0}},
        {{5, 1}, {6, -7}, {9, 2}},
    };
    for (const QVector<QPointF>& points : cases) {
        QVector<QPointF> first;
        QVector<QPointF> second;
        curveControlPoints(points, first, second);
        const int n = points.size() - 1;
        ASSERT_EQ(first.size(), n);
        ASSERT_EQ(second.size(), n);

        const QPainterPath path = smoothCurvePath(points);
        // One move to the start, then three elements for each cubic: two controls and the end
        // knot. Six points give 1 + 3 * 5 = 16.
        ASSERT_EQ(path.elementCount(), 1 + 3 * n);
        EXPECT_TRUE(path.elementAt(0).isMoveTo());
        expectNear(path.elementAt(0), points[0], "start", 0);
        for (int i = 0; i < n; ++i) {
            expectNear(path.elementAt(1 + 3 * i), first[i], "first control", i);
            expectNear(path.elementAt(2 + 3 * i), second[i], "second control", i);
            expectNear(path.elementAt(3 + 3 * i), points[i + 1], "knot", i + 1);
        }
        // At an inner knot both derivatives agree on its two sides.
        for (int i = 1; i < n; ++i) {
            // Equal slopes mean knot - second[i - 1] = first[i] - knot, so the two controls add up
            // to twice the knot.
            expectNear(second[i - 1] + first[i], 2 * points[i], "slope", i);
            // Up to a factor the second derivatives are first[i - 1] - 2 * second[i - 1] + knot
            // and knot - 2 * first[i] + second[i]; the knot cancels out.
            expectNear(first[i - 1] - 2 * second[i - 1], second[i] - 2 * first[i], "bend", i);
        }
        // Natural ends: no bend at the first and last knot.
        expectNear(points[0] - 2 * first[0] + second[0], QPointF(0, 0), "start bend", 0);
        expectNear(first[n - 1] - 2 * second[n - 1] + points[n], QPointF(0, 0), "end bend", n);
    }

    QVector<QPointF> first;
    QVector<QPointF> second;
    // A lone segment is a straight line with its controls at one and two thirds of the way.
    curveControlPoints({{0, 0}, {3, 3}}, first, second);
    expectNear(first[0], {1, 1}, "first control", 0);
    expectNear(second[0], {2, 2}, "second control", 0);
    curveControlPoints({{0, 0}, {1, 2}, {2, 4}}, first, second);
    ASSERT_EQ(first.size(), 3);
    for (const QPointF& control : {first[1], first[2], second[1], second[2]}) {
        EXPECT_NEAR(control.y(), 2 * control.x(), 1e-9);
    }

    // Fewer than two points leave the path without even a move element.
    EXPECT_EQ(smoothCurvePath({}).elementCount(), 0);
    EXPECT_EQ(smoothCurvePath({{4, 4}}).elementCount(), 0);
    EXPECT_TRUE(firstControlPoints({1.0, 2.0}, 0).empty());
}
