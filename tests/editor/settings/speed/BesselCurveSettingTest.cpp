/*
 * Checks the curve editor at two levels. The first tests build a bare view and compare its points
 * with the presets, the loading rules and the speed segments derived from them; the later ones
 * show the whole editor and send mouse and key events to its plot and labels. They share one set
 * of plot coordinates: x from 8 to 330, y from 8 to 172, with speed 1.0 at y 90. Order matters in
 * the helpers: a press opens a gesture, moves report the held button, and a release ends it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include <QApplication>
#include <QMouseEvent>
#include <QPainterPath>
#include <QSignalSpy>
#include <QTest>

#include "editor/settings/BesselCurveSettingObject.h"
#include "editor/settings/BesselCurveSettingView.h"
#include "editor/settings/BesselCurveSettingWidget.h"
#include "editor/widgets/CLabel.h"

using namespace KYZUVideoEngine::Cutbench;

// Googletest finds this overload through the namespace of QPointF, the global one, so it must stay
// outside the unnamed namespace below. Failed comparisons then print coordinates, also for points
// inside lists.
void PrintTo(const QPointF& point, std::ostream* out) {
    *out << "(" << point.x() << ", " << point.y() << ")";
}

namespace {

using Points = QList<QPointF>;

const QString kAdd = QString::fromUtf8("添加点");
const QString kDelete = QString::fromUtf8("删除点");

// The editor shown, with mouse and key helpers on its plot.
class CurveEditor : public ::testing::Test {
protected:
    // No preset is loaded here, so tests that drag at once rely on the five points a new editor
    // starts with, at x 8, 90, 172, 254 and 330 on y 90.
    void SetUp() override {
        mEditor.show();
        QApplication::processEvents();
    }

    BesselCurveSettingView& view() { return *mEditor.view(); }
    QWidget* plot() { return mEditor.view()->viewport(); }
    // The button is remembered because move() builds its own event and has to report it as held;
    // otherwise a move would look like hovering.
    void press(QPoint at) {
        QTest::mousePress(plot(), Qt::LeftButton, {}, at);
        mButtons = Qt::LeftButton;
    }
    // Qt Test moves the system cursor instead of sending a move.
    void move(QPoint to) {
        // A move event names no button of its own; the held ones go in the argument after it.
        // sendEvent() delivers before returning, so a test can check the result on its next line.
        QMouseEvent event(QEvent::MouseMove, to, plot()->mapToGlobal(to), Qt::NoButton, mButtons, {});
        QApplication::sendEvent(plot(), &event);
    }
    void release(QPoint at) {
        QTest::mouseRelease(plot(), Qt::LeftButton, {}, at);
        mButtons = Qt::NoButton;
    }
    void drag(QPoint from, QPoint to) {
        press(from);
        move(to);
        release(to);
    }
    void click(CLabel* label) { QTest::mouseClick(label, Qt::LeftButton); }
    QPointF pointAt(int index) { return view().controlPoints().at(index); }
    // Gives -1 when nothing is selected.
    int selectedIndex() { return view().indexOfObject(view().selectedObject()); }
    // An object given to deleteLater() lives until its deletion event is handled. Sending those
    // events here, for every receiver, lets a test choose the moment at which a leftover pointer
    // would go stale.
    void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // Every segment runs left to right: what the engine's curve sampling
    // relies on.
    void expectRisingSegments() {
        const QList<QList<QPointF>> segments = view().curveSegments();
        // A failed ASSERT leaves only this helper; the calling test runs on.
        ASSERT_EQ(segments.size(), view().controlPoints().size() - 1);
        for (int i = 0; i < segments.size(); ++i) {
            const QList<QPointF>& s = segments[i];
            ASSERT_EQ(s.size(), 4);
            EXPECT_LT(s[0].x(), s[3].x()) << "segment " << i;
            // A handle may share the x of its own end point but not lie outside it, where it could
            // bend the curve back in x.
            EXPECT_LE(s[0].x(), s[1].x());
            EXPECT_LE(s[2].x(), s[3].x());
            if (i > 0) {
                EXPECT_EQ(segments[i - 1][3], s[0]);
            }
        }
    }

    BesselCurveSettingWidget mEditor;
    Qt::MouseButtons mButtons = Qt::NoButton;
};

// The distance from a point to the curve as painted between two points.
double distanceToPaintedCurve(const QPointF& p, const QPointF& q, const QPointF& point) {
    // The painted handles sit on whole pixels: between x 49 and 172 the middle is 110, not 110.5.
    // curveSegments() keeps the fraction, so its handles cannot stand in for these.
    const int middle = static_cast<int>((p.x() + q.x()) / 2);
    QPainterPath path(p);
    path.cubicTo(QPointF(middle, int(p.y())), QPointF(middle, int(q.y())), q);
    double best = 1e9;
    // Takes the nearest of 4001 samples, both ends included. The result can exceed the true
    // distance by a small fraction of a pixel, which is fine against a tolerance of 1 px.
    for (int i = 0; i <= 4000; ++i) {
        const QPointF on = path.pointAtPercent(i / 4000.0);
        best = std::min(best, std::hypot(on.x() - point.x(), on.y() - point.y()));
    }
    return best;
}

}  // namespace

TEST(BesselCurveSettingView, PresetPointsFollowTheViewsQuarters) {
    BesselCurveSettingView view;
    // Quarters of the 164 px plot height give the recurring rows 49, 90 and 131, which are 8 plus
    // 41, 82 and 123. Type -1 yields the same two end points as type 7.
    const struct {
        int type;
        Points points;
    } cases[] = {
        {0, {{8, 90}, {90, 90}, {172, 90}, {254, 90}, {330, 90}}},
        {1, {{8, 100}, {49, 100}, {172, 39}, {213, 151}, {254, 90}, {330, 90}}},
        {2, {{8, 90}, {131, 49}, {150, 131}, {192, 131}, {213, 49}, {330, 90}}},
        {3, {{8, 49}, {110, 49}, {131, 131}, {172, 131}, {192, 49}, {330, 49}}},
        {4, {{8, 131}, {131, 131}, {172, 49}, {213, 131}, {330, 131}}},
        {5, {{8, 49}, {131, 49}, {213, 90}, {330, 90}}},
        {6, {{8, 90}, {131, 90}, {213, 49}, {330, 49}}},
        {7, {{8, 90}, {330, 90}}},
        {-1, {{8, 90}, {330, 90}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(view.presetPoints(c.type), c.points) << "type " << c.type;
        view.setPresetType(c.type);
        EXPECT_EQ(view.controlPoints(), c.points) << "type " << c.type << " loaded";
        EXPECT_EQ(view.selectedObject(), view.objects().front()) << "loading selects the first point";
        EXPECT_EQ(view.cursorX(), 8);
    }
}

// Plot x becomes an offset from the left edge, so 8 to 330 turns into 0 to 322. Plot y becomes a
// speed: 90 is 1.0 and the 82 px to either edge are worth 0.9, so y 49 gives 1 + 41 / 82 * 0.9 =
// 1.45.
TEST(BesselCurveSettingView, SegmentsAreInSpeedUnitsWithHandlesOnTheMiddleX) {
    BesselCurveSettingView view;
    const QList<QList<QPointF>> custom = view.curveSegments();
    ASSERT_EQ(custom.size(), 4);
    for (const QList<QPointF>& segment : custom) {
        for (const QPointF& point : segment) EXPECT_EQ(point.y(), 1.0);
    }
    EXPECT_EQ(custom.front().front().x(), 0.0);
    EXPECT_EQ(custom.back().back().x(), 322.0);

    view.setPresetType(3);
    const QList<QPointF> bullet = view.curveSegments().front();
    const QPointF expected[] = {{0, 1.45}, {51, 1.45}, {51, 1.45}, {102, 1.45}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(bullet[i].x(), expected[i].x()) << i;
        EXPECT_NEAR(bullet[i].y(), expected[i].y(), 1e-5) << i;
    }

    view.setControlPoints({{8, 8}, {100, 90}, {330, 172}});
    const QList<QList<QPointF>> edges = view.curveSegments();
    EXPECT_NEAR(edges[0][0].y(), 1.9, 1e-5) << "the top edge";
    EXPECT_EQ(edges[0][3].y(), 1.0) << "the middle line";
    EXPECT_NEAR(edges[1][3].y(), 0.1, 1e-5) << "the bottom edge";
    // Points at x 100 and 330 lie 92 and 322 from the left edge, which puts both handles at 207.
    EXPECT_EQ(edges[1][1].x(), (92 + 322) / 2.0) << "handles on the unrounded middle x";
}

// A refused list must leave the old points as they were. The limits themselves still load: nine
// apart and x 330 are accepted, eight apart and x 331 are not.
TEST(BesselCurveSettingView, OnlyLoadableListsReplaceThePoints) {
    BesselCurveSettingView view;
    view.setPresetType(5);
    const Points flash = view.controlPoints();
    const struct {
        const char* what;
        Points points;
        bool loads;
    } cases[] = {
        {"two points", {{8, 90}, {330, 40}}, true},
        {"neighbours exactly nine apart", {{8, 90}, {17, 20}, {26, 100}, {330, 90}}, true},
        {"one point", {{8, 90}}, false},
        {"none", {}, false},
        {"crowded: eight apart", {{8, 90}, {16, 90}, {330, 90}}, false},
        {"out of order", {{8, 90}, {200, 90}, {100, 90}, {330, 90}}, false},
        {"right of the plot", {{8, 90}, {331, 90}}, false},
        {"above the plot", {{8, 7}, {330, 90}}, false},
        {"not a number", {{8, std::nan("")}, {330, 90}}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(view.isLoadable(c.points), c.loads) << c.what;
        // Each case starts from the same points; otherwise a refused list would be compared with
        // whatever the case before had loaded.
        view.setControlPoints(flash);
        view.setControlPoints(c.points);
        EXPECT_EQ(view.controlPoints(), c.loads ? c.points : flash) << c.what;
    }
}

// An end point keeps its x, so dragging the first to (100, 60) lands it on (8, 60). A middle point
// stops nine px short of the neighbour it is pushed against: between 90 and 254 it can reach 99 to
// 245.
TEST_F(CurveEditor, EndPointsMoveOnlyUpAndDownAndMiddlePointsKeepNineFromTheirNeighbours) {
    const struct {
        const char* what;
        int index;
        QPoint to;
        QPointF lands;
    } cases[] = {
        {"first point sideways", 0, {100, 60}, {8, 60}},
        {"last point sideways", 4, {200, 120}, {330, 120}},
        {"last point below the plot", 4, {330, 200}, {330, 172}},
        {"middle point onto its left neighbour", 2, {90, 90}, {99, 90}},
        {"middle point onto its right neighbour", 2, {254, 50}, {245, 50}},
        {"middle point past its left neighbour", 1, {0, 90}, {17, 90}},
        {"middle point freely", 2, {180, 30}, {180, 30}},
    };
    for (const auto& c : cases) {
        view().setPresetType(0);
        const QPoint from = pointAt(c.index).toPoint();
        drag(from, c.to);
        EXPECT_EQ(pointAt(c.index), c.lands) << c.what;
        EXPECT_EQ(selectedIndex(), c.index) << c.what;
        EXPECT_TRUE(view().isChanged()) << c.what;
    }
}

TEST_F(CurveEditor, APressOffThePointsMovesTheCursorLineAndSelectsThePointUnderIt) {
    // The presses are at y 30, far from the points on y 90, so they take the line and not a point.
    // The line stays between 8 and 330: 95 is 5 px from the point at 90 and selects it, while 130
    // is at least 40 px from both neighbours.
    const struct {
        int x;
        int cursor;
        int selected;
    } cases[] = {{2, 8, 0}, {340, 330, 4}, {95, 95, 1}, {130, 130, -1}};
    view().setPresetType(0);
    for (const auto& c : cases) {
        press({c.x, 30});
        release({c.x, 30});
        EXPECT_EQ(view().cursorX(), c.cursor) << c.x;
        EXPECT_EQ(selectedIndex(), c.selected) << c.x;
        EXPECT_EQ(mEditor.addDeleteLabel()->text(), c.selected < 0 ? kAdd : kDelete) << c.x;
    }
    // Scrubbing with the button held selects whichever point the line passes.
    press({120, 30});
    // At 168 the line is 4 px from the point at 172; at 200 it is 28 px away and the selection is
    // dropped.
    move({168, 30});
    EXPECT_EQ(selectedIndex(), 2);
    move({200, 30});
    EXPECT_EQ(selectedIndex(), -1);
    release({200, 30});
    EXPECT_FALSE(view().isChanged()) << "scrubbing changes no point";
}

TEST_F(CurveEditor, AddingPutsASelectedPointOnThePaintedCurveUnlessAPointIsUnderTheLine) {
    view().setPresetType(1);
    const Points montage = view().controlPoints();
    for (int x : {49 - 7, 172 + 7, 8, 330}) {
        view().setCursorX(x);
        // With nothing selected the label offers adding. If the point stayed selected, the click
        // would ask for a deletion and the refusal to add would go untested.
        view().setSelectedObject(nullptr);
        click(mEditor.addDeleteLabel());
        EXPECT_EQ(view().controlPoints(), montage) << "a point within 7 px of " << x;
    }
    // 57 is the tight case: 8 px from the point at 49, so that point is not under the line, but
    // one short of the gap of nine. The new point may have to land on 58, which the tolerance of 1
    // px allows.
    for (int x : {100, 57, 190, 300}) {
        view().setPresetType(1);
        view().setCursorX(x);
        view().setSelectedObject(nullptr);
        ASSERT_EQ(mEditor.addDeleteLabel()->text(), kAdd);
        click(mEditor.addDeleteLabel());
        const Points now = view().controlPoints();
        ASSERT_EQ(now.size(), montage.size() + 1) << x;
        const int added = selectedIndex();
        // An index of -1 or 0 has no left neighbour to look up below.
        ASSERT_GT(added, 0) << x;
        EXPECT_NEAR(now[added].x(), x, 1.0);
        // The new point's neighbours are the ends of the segment it split, so the path between
        // them is the curve as painted before the add.
        EXPECT_LE(distanceToPaintedCurve(now[added - 1], now[added + 1], now[added]), 1.0) << x;
        EXPECT_EQ(mEditor.addDeleteLabel()->text(), kDelete);
        expectRisingSegments();
        EXPECT_FALSE(view().isChanged()) << "adding leaves the changed flag";
    }
    // Where the neighbours are too close for the gap on both sides, nothing.
    view().setControlPoints({{8, 90}, {24, 90}, {330, 90}});
    // The line is 8 px from both neighbours, beyond the 7 px reach, yet the 16 px between them
    // cannot hold two gaps of nine.
    view().setCursorX(16);
    view().setSelectedObject(nullptr);
    click(mEditor.addDeleteLabel());
    EXPECT_EQ(view().controlPoints().size(), 3);
}

TEST_F(CurveEditor, EndPointsCannotBeDeletedAndMiddlePointsGoByLabelOrKey) {
    const QString dimmed = QStringLiteral(
        "background-color:rgba(0,92,255,100);color:rgba(255,255,255,100);border-radius:3px;font-size:15px");
    const QString accent =
        QStringLiteral("background-color:rgb(0,92,255);color:white;border-radius:3px;font-size:15px");
    // An end point brings up the delete text too, only dimmed, so both the click and the key have
    // to be shown to do nothing.
    view().setSelectedObject(view().objects().back());
    EXPECT_EQ(mEditor.addDeleteLabel()->text(), kDelete);
    EXPECT_EQ(mEditor.addDeleteLabel()->styleSheet(), dimmed);
    click(mEditor.addDeleteLabel());
    QTest::keyRelease(&mEditor, Qt::Key_Delete);
    flushDeletes();
    EXPECT_EQ(view().controlPoints().size(), 5);

    view().setSelectedObject(view().objects()[1]);
    EXPECT_EQ(mEditor.addDeleteLabel()->styleSheet(), accent);
    click(mEditor.addDeleteLabel());
    EXPECT_EQ(view().controlPoints().size(), 4);
    EXPECT_EQ(view().selectedObject(), nullptr);
    EXPECT_EQ(mEditor.addDeleteLabel()->text(), kAdd);
    // Index 1 now means the point at 172, as the one at 90 is gone.
    view().setSelectedObject(view().objects()[1]);
    QTest::keyRelease(&mEditor, Qt::Key_Delete);
    flushDeletes();
    EXPECT_EQ(view().controlPoints(), (Points{{8, 90}, {254, 90}, {330, 90}}));
}

TEST_F(CurveEditor, ResetWorksOnlyAfterADragAndDimsItsLabel) {
    const QString normal =
        QStringLiteral("background-color:rgb(61,61,61);color:white;border-radius:3px;font-size:15px");
    const QString dimmed = QStringLiteral(
        "background-color:rgba(61,61,61,100);color:rgba(255,255,255,100);border-radius:3px;font-size:15px");
    EXPECT_EQ(mEditor.resetLabel()->styleSheet(), normal) << "before any signal reached it";
    QSignalSpy changed(&view(), &BesselCurveSettingView::signal_objectChanged);
    drag({90, 90}, {90, 40});
    drag({172, 90}, {172, 150});
    EXPECT_EQ(changed.count(), 1) << "only the first move after a reset";
    EXPECT_EQ(mEditor.resetLabel()->styleSheet(), normal);
    click(mEditor.resetLabel());
    EXPECT_EQ(view().controlPoints(), view().presetPoints(0));
    EXPECT_EQ(mEditor.resetLabel()->styleSheet(), dimmed);

    // Adding and deleting do not make it work again; a drag does.
    view().setCursorX(130);
    view().setSelectedObject(nullptr);
    click(mEditor.addDeleteLabel());
    const Points added = view().controlPoints();
    ASSERT_EQ(added.size(), 6);
    click(mEditor.resetLabel());
    EXPECT_EQ(view().controlPoints(), added);
    EXPECT_EQ(mEditor.resetLabel()->styleSheet(), dimmed);
    // The drag makes reset work for the whole list, so the click that follows also removes the
    // added point.
    drag({254, 90}, {254, 60});
    EXPECT_EQ(mEditor.resetLabel()->styleSheet(), normal);
    click(mEditor.resetLabel());
    EXPECT_EQ(view().controlPoints(), view().presetPoints(0));
}

TEST_F(CurveEditor, DoneHandsOutTheSegmentsOfTheCurve) {
    QSignalSpy finished(&mEditor, &BesselCurveSettingWidget::signal_finishedEdit);
    // The dragged point ends segment 1, so its new height shows in segments[1][3]: y 49 gives
    // 1.45.
    drag({172, 90}, {172, 49});
    click(mEditor.doneLabel());
    ASSERT_EQ(finished.count(), 1);
    const auto segments = finished.front().front().value<QList<QList<QPointF>>>();
    EXPECT_EQ(segments, view().curveSegments());
    EXPECT_NEAR(segments[1][3].y(), 1.45, 1e-5);
}

TEST_F(CurveEditor, APointDeletedOrReplacedWhileDraggedLeavesNothingDangling) {
    // Delete while the point is held, then keep moving: the line scrubs.
    press({172, 90});
    ASSERT_EQ(selectedIndex(), 2);
    // Makes the held point the current object as well, so the delete has two pointers to clear.
    view().setCurrentObject(view().objects()[2]);
    QTest::keyRelease(&mEditor, Qt::Key_Delete);
    EXPECT_EQ(view().draggedObject(), nullptr);
    EXPECT_EQ(view().currentObject(), nullptr);
    // One move comes before the deferred deletion and one after it, so a leftover pointer would be
    // used in both states. The moves reach y 60, but the point at 254 must stay on y 90.
    move({180, 60});
    flushDeletes();
    move({254, 60});
    release({254, 60});
    EXPECT_EQ(view().controlPoints(), (Points{{8, 90}, {90, 90}, {254, 90}, {330, 90}}));
    EXPECT_EQ(selectedIndex(), 2) << "the scrub reached the point at 254";

    // A load while a point is held.
    press({90, 90});
    view().setCurrentObject(view().objects()[1]);
    view().setPresetType(4);
    // The load replaced the held point, so this move must not drag anything; the comparison with
    // the preset would show it.
    move({100, 20});
    release({100, 20});
    EXPECT_EQ(view().controlPoints(), view().presetPoints(4));
    flushDeletes();
}

TEST_F(CurveEditor, ARandomRunOfEditsKeepsThePointsInOrder) {
    // The fixed seed makes a failing step repeatable with the same standard library; another
    // library's distribution may turn it into different edits.
    std::mt19937 random(4711);
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    for (int step = 0; step < 600; ++step) {
        const QPoint at(pick(-10, 356), pick(-10, 190));
        // Presses and releases are drawn independently, so a press can follow a press, and loads,
        // adds and deletes can arrive while a point is held.
        switch (pick(0, 7)) {
            case 0:
                press(at);
                break;
            case 1:
            case 2:
                move(at);
                break;
            case 3:
                release(at);
                break;
            case 4:
                view().setCursorX(at.x());
                click(mEditor.addDeleteLabel());
                break;
            case 5:
                if (view().objects().size() > 1) view().setSelectedObject(view().objects()[1]);
                QTest::keyRelease(&mEditor, Qt::Key_Delete);
                break;
            case 6: {
                Points points;
                // Lists of none to six points are often crowded or outside the plot and then
                // refused. Sorting gives the others a chance to load, since a list out of order is
                // refused too.
                for (int n = pick(0, 6); n > 0; --n) points << QPointF(pick(0, 340), pick(0, 180));
                std::sort(points.begin(), points.end(),
                          [](const QPointF& a, const QPointF& b) { return a.x() < b.x(); });
                view().setControlPoints(points);
                break;
            }
            default:
                if (pick(0, 3) == 0) view().setPresetType(pick(-1, 7));
                // Flushing only at some steps lets removed points await deletion through a varying
                // number of further events.
                flushDeletes();
                break;
        }
        const Points points = view().controlPoints();
        ASSERT_GE(points.size(), 2);
        for (int i = 1; i < points.size(); ++i) {
            ASSERT_GE(points[i].x() - points[i - 1].x(), 9.0) << "step " << step;
        }
        expectRisingSegments();
    }
    // The run may end with the button down and deletions pending; both are settled before the
    // editor is destroyed.
    release({0, 0});
    flushDeletes();
}
