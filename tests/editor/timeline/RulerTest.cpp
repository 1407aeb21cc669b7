#include <gtest/gtest.h>

#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include "editor/timeline/TrackPainterTimeLine.h"
#include "editor/timeline/TrackTimeAxisLine.h"
#include "editor/timeline/TrackTimeLineView.h"
#include "tests/editor/timeline/TimelineFixture.h"

using namespace KYZUVideoEngine::Cutbench;

namespace {

using RulerTest = kytest::TimelineFixture;

// The labels' texts and their left ends on the baseline.
std::vector<std::pair<int, QString>> labelsOf(const TrackPainterTimeLine& ruler, int halfWidth) {
    std::vector<std::pair<int, QString>> out;
    for (const TrackPainterTimeLine::Label& label : ruler.labels(halfWidth)) {
        out.emplace_back(static_cast<int>(label.position.x()), label.text);
    }
    return out;
}

void wheel(TrackTimeLineView& view, int delta) {
    QWheelEvent event(QPointF(5, 5), view.mapToGlobal(QPoint(5, 5)), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view.viewport(), &event);
}

}  // namespace

// Single precision, truncated both ways: the two conversions are not
// inverses at coarse levels.
TEST_F(RulerTest, TheScaleFollowsTheZoomLevelAt25FramesASecond) {
    struct Case {
        int level;  // 0: the first scale
        int frame, x;
        int fromX, frameOfX;
    };
    const Case cases[] = {
        {0, 25, 100, 100, 25},   {9, 750, 200, 6, 22}, {9, 25, 6, 200, 750},
        {1, 250, 10, 120, 3000}, {12, 25, 20, 20, 25}, {18, 25, 200, 200, 25},
    };
    for (const Case& c : cases) {
        if (c.level == 0) {
            kytest::TimelineRuler::useFirstScale(ruler());
        } else {
            ruler().setZoomLevel(c.level);
        }
        EXPECT_EQ(ruler().frameToX(c.frame), c.x) << c.level;
        EXPECT_EQ(ruler().frameToPosition(c.frame), c.x) << c.level;
        EXPECT_EQ(ruler().xToFrame(c.fromX), c.frameOfX) << c.level;
        EXPECT_EQ(timeline().frameToX(c.frame), c.x) << "the timeline converts through the ruler";
        EXPECT_EQ(timeline().xToFrame(c.fromX), c.frameOfX);
    }
}

TEST_F(RulerTest, LevelsOutsideOneToEighteenAndSizesOfZeroChangeNothing) {
    ruler().setZoomLevel(9);
    QSignalSpy moved(&ruler(), &TrackPainterTimeLine::signal_TimeLineChanged);
    for (int level : {0, 19, -3}) ruler().setZoomLevel(level);
    ruler().setTickSpacing(0);
    ruler().setTicksPerLabel(-1);
    ruler().setSecondsPerLabel(0);
    EXPECT_EQ(ruler().zoomLevel(), 9);
    EXPECT_EQ(ruler().frameToX(750), 200);
    EXPECT_EQ(ruler().xToFrame(200), 750);
    EXPECT_EQ(moved.count(), 0);
}

// Segments of two label intervals reach about twice the content's width;
// the first label is "00:00" at the start, the others are centred.
TEST_F(RulerTest, TheLabelsReadTheirTimesEveryLabelInterval) {
    ruler().setZoomLevel(1);
    panel().rulerView()->onTrackSceneRectChanged(QRectF(0, 0, 600, 300));
    EXPECT_EQ(ruler().segmentCount(), 5) << "600 pixels are 600 seconds, 5 segments of 2 x 120";
    const auto labels = labelsOf(ruler(), 25);
    ASSERT_GE(labels.size(), 3u);
    EXPECT_EQ(labels[0], std::make_pair(0, QStringLiteral("00:00")));
    EXPECT_EQ(labels[1], std::make_pair(120 - 25, QStringLiteral("00:02:00")));
    EXPECT_EQ(labels[2], std::make_pair(240 - 25, QStringLiteral("00:04:00")));

    ruler().setZoomLevel(18);
    panel().rulerView()->onTrackSceneRectChanged(QRectF(0, 0, 800, 300));
    const auto fine = labelsOf(ruler(), 25);
    ASSERT_GE(fine.size(), 3u);
    EXPECT_EQ(fine[1], std::make_pair(200 - 25, QStringLiteral("00:00:01")));
    EXPECT_EQ(fine[2], std::make_pair(400 - 25, QStringLiteral("00:00:02")));
    EXPECT_EQ(ruler().segmentCount(), 4);
}

// A user move clamps and is announced once; a playback move is not; the
// pointer tells once when it enters the selected clip and once when it
// leaves, counting the clip's start and end x as inside.
TEST_F(RulerTest, ThePointerClampsAnnouncesUserMovesAndTellsEnterAndLeave) {
    player(true);
    addContent(10.0);
    const int end = timeline().frameToPosition(static_cast<int>(model().totalFrames()));
    ASSERT_EQ(end, 1000);
    QSignalSpy moved(&pointer(), &TrackTimeAxisLine::signal_PosChanged);
    QSignalSpy enter(&pointer(), &TrackTimeAxisLine::signal_timeLineIsEnter);
    pointer().moveTo(-5);
    EXPECT_EQ(pointer().pointerX(), 0);
    pointer().moveTo(5000);
    EXPECT_EQ(pointer().pointerX(), end);
    EXPECT_EQ(timeline().timePointerX(), end);
    EXPECT_EQ(moved.count(), 2);

    Item* clip = dropOnNewRow(3, QString(), 25, 50);  // x 100 to 300
    timeline().selectItem(clip->uuid());
    moved.clear();
    struct Step {
        bool user;
        int x;
        std::vector<bool> enters;  // signalled since the last step
    };
    const Step steps[] = {{true, 99, {}},        {true, 100, {true}}, {false, 300, {}},
                          {false, 304, {false}}, {true, 400, {}},     {false, 200, {true}}};
    for (const Step& s : steps) {
        enter.clear();
        if (s.user) {
            pointer().moveTo(s.x);
        } else {
            timeline().setCurrentFramePosition(timeline().xToFrame(s.x));
        }
        EXPECT_EQ(pointer().pointerX(), s.x);
        std::vector<bool> seen;
        for (const QList<QVariant>& call : enter) seen.push_back(call.at(0).toBool());
        EXPECT_EQ(seen, s.enters) << s.x;
    }
    EXPECT_EQ(moved.count(), 3) << "the user's moves only";
    EXPECT_EQ(ruler().currentX(), 200) << "playback moves the marker too";
}

// Without an engine the content ends at 0; a playback move records the x
// in the timeline and leaves the pointer.
TEST_F(RulerTest, BeforeTheEngineMovesStayAtZero) {
    pointer().moveTo(300);
    EXPECT_EQ(pointer().pointerX(), 0);
    ruler().moveTo(300);
    EXPECT_EQ(ruler().currentX(), 0);
    pointer().setPosition(120);
    EXPECT_EQ(pointer().pointerX(), 0);
    EXPECT_EQ(timeline().timePointerX(), 120);
}

// A press on the ruler moves marker and pointer to the scrolled scene x,
// seeking once; the wheel steps the zoom within 1 to 18.
TEST_F(RulerTest, APressOnTheScrolledRulerLandsAtItsSceneXAndTheWheelZooms) {
    player(true);
    addContent(10.0);
    mWindow->resize(1100, 720);
    mWindow->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(mWindow.get()));
    TrackTimeLineView& view = *panel().rulerView();
    view.onTrackSceneRectChanged(QRectF(0, 0, view.width() + 800, 300));
    QApplication::processEvents();
    view.horizontalScrollBar()->setValue(300);
    ASSERT_EQ(view.horizontalScrollBar()->value(), 300);
    QSignalSpy changed(&view, &TrackTimeLineView::signal_TimeLineChanged);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(50, 20), view.mapToGlobal(QPoint(50, 20)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &press);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toInt(), 350);
    EXPECT_EQ(ruler().currentX(), 350);
    EXPECT_EQ(pointer().pointerX(), 350);
    kytest::drainRenderThread(*mPlayer);
    EXPECT_EQ(kytest::StandInCalls::count("GLVideoPlayerHandler::seek(87)"), 1);

    QSignalSpy zoom(&view, &TrackTimeLineView::signal_scaleValueChanged);
    ruler().setZoomLevel(17);
    wheel(view, 120);
    wheel(view, 120);
    EXPECT_EQ(ruler().zoomLevel(), 18);
    ruler().setZoomLevel(2);
    wheel(view, -120);
    wheel(view, -120);
    EXPECT_EQ(ruler().zoomLevel(), 1);
    ASSERT_EQ(zoom.count(), 2);
    EXPECT_EQ(zoom.at(0).at(0).toInt(), 18);
    EXPECT_EQ(zoom.at(1).at(0).toInt(), 1);
}

// Before a view registers, the timeline converts nothing.
TEST(Timeline, ConversionsWithoutARulerGiveZero) {
    TrackControllerManager& timeline = *TrackControllerManager::instance();
    ASSERT_EQ(timeline.rulerView(), nullptr);
    EXPECT_EQ(timeline.frameToX(250), 0);
    EXPECT_EQ(timeline.xToFrame(250), 0);
    EXPECT_EQ(timeline.zoomLevel(), 0);
    EXPECT_FALSE(timeline.isTimePointerInCurrentItem(2));
}
