/*
 * Checks the small calculations behind turning, scaling and scrolling on the canvas, mostly as
 * tables of inputs and expected numbers. Beside the plain cases, the tables hold inputs where a
 * straightforward formula breaks down: rays of no length, a zero scale, values that are not
 * numbers and a scroll bar without range.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <QScrollBar>
#include <QTransform>

#include "editor/helper/Geometry.h"

using namespace KYZUVideoEngine::Cutbench;

// On screen y grows downwards, so turning from (1, 0) to (0, 1) is a quarter turn clockwise and
// (0, -1) comes out near 270, not -90.
TEST(Geometry, TheRotateHandleAngleIsClockwiseOnScreen) {
    struct Case {
        QPoint vertex, from, to;
        double degrees;
    };
    // The expected values are deliberately a little off the round ones: the tolerance is 1e-6, so
    // an exact 90 would fail against 90.0000015.
    const Case cases[] = {
        {{0, 0}, {1, 0}, {0, 1}, 90.0000015},
        {{0, 0}, {1, 0}, {0, -1}, 269.9999985},
        {{0, 0}, {1, 0}, {-1, 0}, 180.000003},
        {{0, 0}, {1, 0}, {2, 0}, 0.0},
        {{10, 10}, {20, 10}, {10, 20}, 90.0000015},
        // A ray of length 0, and points on one line whose cosine rounds past 1.
        {{0, 0}, {0, 0}, {5, 5}, 0.0},
        {{3, 3}, {7, 9}, {3, 3}, 0.0},
        {{0, 0}, {3, 7}, {30000, 70000}, 0.0},
    };
    for (const Case& c : cases) {
        const double angle = angleAtPoint(c.vertex, c.from, c.to);
        EXPECT_NEAR(angle, c.degrees, 1e-6) << c.to.x() << "," << c.to.y();
    }
    EXPECT_FLOAT_EQ(pointDistance({0, 0}, {3, 4}), 5.0f);
}

TEST(Geometry, AMatrixIsTakenApartIntoScaleRotationAndOffset) {
    struct Case {
        QMatrix matrix;
        float scaleX, scaleY;
        int rotation;
        int dx, dy;
    };
    // In QTransform the call made last acts on the points first, so a point is scaled and then
    // rotated.
    const auto rotated = [](double degrees, double sx, double sy) {
        return QTransform().rotate(degrees).scale(sx, sy).toAffine();
    };
    // Offsets lose their fraction towards zero: 10.7 gives 10 and -3.2 gives -3. Scales come out
    // without a sign, so a mirrored x axis reads as scale 1 turned by 180 degrees.
    const Case cases[] = {
        {QMatrix(), 1, 1, 0, 0, 0},
        {QMatrix(2, 0, 0, 3, 0, 0), 2, 3, 0, 0, 0},
        {QMatrix(1, 0, 0, 1, 10.7, -3.2), 1, 1, 0, 10, -3},
        {rotated(30, 1, 1), 1, 1, 30, 0, 0},
        {rotated(150, 2, 2), 2, 2, 150, 0, 0},
        {rotated(210, 1, 1), 1, 1, 210, 0, 0},
        {rotated(300, 1, 1), 1, 1, 300, 0, 0},
        {rotated(330, 1.5, 0.5), 1.5, 0.5, 330, 0, 0},
        // The quotients of the usual reading are undefined here.
        {QMatrix().rotate(90), 1, 1, 90, 0, 0},
        {QMatrix().rotate(270), 1, 1, 270, 0, 0},
        {QMatrix(-1, 0, 0, 1, 0, 0), 1, 1, 180, 0, 0},
        {QMatrix(0, 0, 0, 0, 5, 5), 0, 0, 0, 5, 5},
    };
    for (const Case& c : cases) {
        const MatrixDecomposition parts = decomposeMatrix(c.matrix);
        EXPECT_NEAR(parts.scale.x(), c.scaleX, 1e-5) << c.matrix.m11() << " " << c.matrix.m12();
        EXPECT_NEAR(parts.scale.y(), c.scaleY, 1e-5) << c.matrix.m11() << " " << c.matrix.m12();
        EXPECT_EQ(parts.rotation, c.rotation) << c.matrix.m11() << " " << c.matrix.m12();
        EXPECT_GE(parts.rotation, 0);
        EXPECT_LT(parts.rotation, 360);
        EXPECT_EQ(parts.translation, QPoint(c.dx, c.dy));
    }
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A scale that is not a number and an offset of 1e300, too large for an int, must both come
    // back as zero.
    const MatrixDecomposition broken = decomposeMatrix(QMatrix(nan, 0, 0, 1, 1e300, 0));
    EXPECT_EQ(broken.scale, QPointF(0, 0));
    EXPECT_EQ(broken.translation, QPoint(0, 0));
}

TEST(Geometry, ScalesAndRounding) {
    // Fitting takes the smaller of the two ratios, 100 / 200 = 0.5, and covering the larger, 100 /
    // 100 = 1.
    EXPECT_FLOAT_EQ(fitScale({200, 100}, {100, 100}), 0.5f);
    EXPECT_FLOAT_EQ(coverScale({200, 100}, {100, 100}), 1.0f);
    EXPECT_FLOAT_EQ(fitScale({160, 90}, {320, 90}), 1.0f);
    // A width of 0 gives 320 / 0, so the result is infinite and callers have to expect that.
    EXPECT_TRUE(std::isinf(coverScale({0, 90}, {320, 90})));
    EXPECT_EQ(roundToDecimals(0.26f, 1), 0.3f);
    EXPECT_EQ(roundToDecimals(1.25f, 0), 1.0f);
    EXPECT_EQ(roundToDecimals(-2.345f, 2), -2.35f);
}

TEST(Geometry, TheScrolledPartIsTheBarsShareOfTheExcess) {
    struct Case {
        float excess;
        int maximum;
        int value;
        float part;
    };
    // The part is excess * value / maximum, here 100 * 25 / 50 = 50. An excess of zero or less
    // gives 0, and so does a maximum of 0, where the division has no meaning.
    const Case cases[] = {
        {100, 50, 25, 50}, {100, 50, 50, 100}, {100, 50, 0, 0},
        {0, 50, 25, 0},    {-30, 50, 25, 0},   {100, 0, 0, 0},
    };
    for (const Case& c : cases) {
        QScrollBar bar;
        // The range is set before the value because the bar clamps a value to the range it has at
        // that time.
        bar.setRange(0, c.maximum);
        bar.setValue(c.value);
        EXPECT_FLOAT_EQ(scrolledPart(c.excess, bar), c.part)
            << c.excess << " " << c.maximum << " " << c.value;
    }
}
