/*
 * Pins the arithmetic behind placing and dragging clips on the canvas, with numbers worked out by
 * hand and no window. It covers the matrix that places a clip, the way back from a rectangle to
 * position and scale, and turning. For the frame around a clip it covers which zone the pointer
 * hits, which cursor that zone gets and what rectangle a drag makes.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <QMatrix>
#include <QRectF>

#include "editor/canvas/EditorControllerObject.h"
#include "editor/canvas/EditorObject.h"
#include "editor/helper/TransformMatrix.h"

using namespace KYZUVideoEngine::Cutbench;

namespace {

using Zone = EditorControllerObject::HitZone;

// Also compares scales, which are held as points with x and y factors.
void expectNear(QPointF actual, QPointF expected) {
    EXPECT_NEAR(actual.x(), expected.x(), 1e-9);
    EXPECT_NEAR(actual.y(), expected.y(), 1e-9);
}

}  // namespace

TEST(CanvasGeometry, ThePlacementScalesAboutTheAnchorTurnsClockwiseAndPutsTheAnchorOnThePosition) {
    // The arguments are anchor, position, scale and degrees, and a point maps to (point - anchor)
    // * scale + position when nothing is turned: x = 1920 gives (1920 - 960) * 0.5 + 480 = 960.
    const QMatrix half = makeTransformMatrix(QPointF(960, 540), QPointF(480, 270), QPointF(0.5, 0.5), 0);
    expectNear(half.map(QPointF(0, 0)), QPointF(0, 0));
    expectNear(half.map(QPointF(1920, 1080)), QPointF(960, 540));
    // The y axis points down, so (1, 0) going to (0, 1) is a clockwise quarter turn on screen.
    const QMatrix quarter = makeTransformMatrix(QPointF(0, 0), QPointF(0, 0), QPointF(1, 1), 90);
    expectNear(quarter.map(QPointF(1, 0)), QPointF(0, 1));
    const QMatrix turned = makeTransformMatrix(QPointF(600, 350), QPointF(600, 350), QPointF(1, 1), 30);
    expectNear(turned.map(QPointF(600, 350)), QPointF(600, 350));

    // Unequal factors give their mean, (2 + 1) / 2 = 1.5. The next check shows the result rounded
    // to four decimals and untouched by the turn.
    EXPECT_FLOAT_EQ(scaleFromMatrix(makeTransformMatrix({}, {}, QPointF(2, 1), 0)), 1.5f);
    EXPECT_FLOAT_EQ(scaleFromMatrix(makeTransformMatrix({}, {}, QPointF(1.23456, 1.23456), 33)), 1.2346f);
}

TEST(CanvasGeometry, ATurnAddsTheDraggedAngleAndReducesOnlyAbove360) {
    struct Case {
        float start;
        float angle;
        float turned;
    };
    // The sum loses 360 only when it is above it, and then its fraction: 350 + 20 = 370 gives 10,
    // exactly 360 stays, -10 stays negative, and 10 + 359.5 = 369.5 gives 9.
    const Case cases[] = {{350, 20, 10}, {340, 20, 360}, {-30, 20, -10}, {10, 359.5f, 9}, {45.7f, 0, 45}};
    for (const Case& c : cases)
        EXPECT_EQ(EditorObject::turnedRotation(c.start, c.angle), c.turned) << c.start;
    // NaN equals nothing, itself included, so these two cases cannot go into the table above.
    EXPECT_TRUE(std::isnan(EditorObject::turnedRotation(10, NAN)));
    EXPECT_TRUE(std::isnan(EditorObject::turnedRotation(10, INFINITY)));
}

TEST(CanvasGeometry, ARectangleBecomesTheScaleAndTheCornerOfTheAnchoredBox) {
    QPointF position;
    QPointF scale;
    // The scale is 1100 / 1000 = 1.1. The anchor then lies at 50 + 500 * 1.1 = 600, and the
    // position is the corner of the unscaled box with its anchor there: 600 - 500 = 100.
    // Vertically, 75 + 250 * 1.1 - 250 = 100.
    ASSERT_TRUE(EditorObject::placementOf(QRectF(50, 75, 1100, 550), QRectF(0, 0, 1000, 500),
                                          QPointF(500, 250), &position, &scale));
    expectNear(scale, QPointF(1.1, 1.1));
    expectNear(position, QPointF(100, 100));
    // An empty rectangle is valid: the scale is 0, and the position still follows from the anchor
    // at (600, 350).
    ASSERT_TRUE(EditorObject::placementOf(QRectF(600, 350, 0, 0), QRectF(0, 0, 1000, 500), QPointF(500, 250),
                                          &position, &scale));
    expectNear(scale, QPointF(0, 0));
    // The scale divides by the clip's own size, so a width of 0 has no answer and the call reports
    // false.
    EXPECT_FALSE(EditorObject::placementOf(QRectF(0, 0, 10, 10), QRectF(0, 0, 0, 500), QPointF(0, 250),
                                           &position, &scale))
        << "a clip of no width";
    EXPECT_FALSE(EditorObject::placementOf(QRectF(0, 0, INFINITY, 10), QRectF(0, 0, 100, 50), QPointF(50, 25),
                                           &position, &scale));
}

TEST(CanvasGeometry, ThePointerSelectsEdgesCornersTurnsOrAMove) {
    // Half size on screen: 5 view pixels are 10 canvas units, the turn
    // squares reach 40 from the corners.
    const QRectF frame(100, 100, 400, 200);
    const double d = 10;
    struct Case {
        QPointF at;
        int zone;
    };
    // The frame spans 100 to 500 across and 100 to 300 down. A corner wins over its edges and the
    // turn square: (106, 106) is 6 from both edges, while (124, 124), 24 from both, turns. Edges
    // also catch the pointer just outside, as at (95, 200). At (124, 200) nothing is hit, yet
    // (300, 125), about as far in from the top, already moves.
    const Case cases[] = {
        {{106, 106}, Zone::TopLeft},    {{124, 124}, Zone::Rotate},      {{124, 200}, Zone::None},
        {{160, 160}, Zone::Move},       {{95, 200}, Zone::Left},         {{300, 95}, Zone::Top},
        {{505, 200}, Zone::Right},      {{300, 308}, Zone::Bottom},      {{498, 102}, Zone::TopRight},
        {{102, 298}, Zone::BottomLeft}, {{498, 298}, Zone::BottomRight}, {{470, 275}, Zone::Rotate},
        {{300, 125}, Zone::Move},       {{700, 700}, Zone::None},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EditorControllerObject::zoneAt(c.at, frame, d), c.zone) << c.at.x() << ", " << c.at.y();
    }
}

TEST(CanvasGeometry, TheResizeCursorFollowsTheFramesTurn) {
    struct Case {
        int zone;
        int degrees;
        int index;
    };
    // Zones count clockwise from Top in steps of 45 degrees, the turn is added and rounded to the
    // nearest step, and opposite directions share one of four cursors. Top turned by 30 is nearer
    // to 45 and gives 1, by 20 it gives 0; BottomRight at 135 + 45 = 180 gives 0 again.
    const Case cases[] = {{Zone::Top, 0, 0},     {Zone::TopRight, 0, 1}, {Zone::Left, 0, 2},
                          {Zone::TopLeft, 0, 3}, {Zone::Top, 90, 2},     {Zone::Top, 30, 1},
                          {Zone::Top, 20, 0},    {Zone::Bottom, -90, 2}, {Zone::BottomRight, 45, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(EditorControllerObject::resizeCursorIndex(c.zone, c.degrees), c.index)
            << c.zone << " at " << c.degrees;
    }
}

TEST(CanvasGeometry, EdgeAndCornerDragsKeepTheAspectAndTheCentre) {
    const QRectF press(0, 0, 200, 100);
    struct Case {
        int zone;
        QPointF delta;
        QRectF result;
    };
    // An edge moves both its own side and the opposite one: Right by 10 widens 200 to 220, the
    // height follows at 2:1 to 110, and the centre stays at (100, 50). Corners follow the vertical
    // movement alone, so 10 across changes nothing and 10 down gives 240 by 120.
    const Case cases[] = {
        {Zone::Right, {10, 0}, QRectF(-10, -5, 220, 110)},
        {Zone::Top, {0, -10}, QRectF(-20, -10, 240, 120)},
        {Zone::Left, {10, 0}, QRectF(10, 5, 180, 90)},
        {Zone::Bottom, {0, 5}, QRectF(-10, -5, 220, 110)},
        {Zone::TopLeft, {10, 0}, press},
        {Zone::BottomRight, {10, 0}, press},
        {Zone::BottomRight, {0, 10}, QRectF(-20, -10, 240, 120)},
    };
    for (const Case& c : cases) {
        const QRectF dragged = EditorControllerObject::draggedRect(c.zone, press, c.delta, QPointF(1, 1));
        EXPECT_EQ(dragged, c.result) << c.zone;
        EXPECT_EQ(dragged.center(), press.center()) << c.zone;
    }
    // Past the opposite edge the rectangle turns inside out.
    EXPECT_LT(
        EditorControllerObject::draggedRect(Zone::Right, press, QPointF(-150, 0), QPointF(1, 1)).width(), 0);
}
