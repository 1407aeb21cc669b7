#include <gtest/gtest.h>

#include <cstdlib>

#include <QDoubleSpinBox>
#include <QImage>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include "editor/app/MainWidget.h"
#include "editor/canvas/EditorGraphicsView.h"
#include "editor/canvas/EditorTransformObject.h"
#include "editor/model/TrackItemModel.h"
#include "editor/preview/BaseViewerWidget.h"
#include "editor/preview/DualVideoViewerWidget.h"
#include "editor/preview/GLVideoPlayer.h"
#include "editor/settings/AssetEditSettingPanel.h"
#include "editor/timeline/TrackSettingListWidget.h"
#include "tests/editor/timeline/TimelineFixture.h"
#include "tests/support/editor/WidgetTestFont.h"

using namespace KYZUVideoEngine::Cutbench;
using kytest::StandInCalls;

namespace {

class TimelinePanelTest : public kytest::TimelineFixture {
protected:
    void SetUp() override {
        TimelineFixture::SetUp();
        if (IsSkipped()) return;
        player(true);
        addContent(60.0);
    }

    void showWindow() {
        kytest::useWidgetTestFont();
        mWindow->resize(1100, 720);
        mWindow->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(mWindow.get()));
        timeline().updateSceneRect();
        QApplication::processEvents();
    }

    // A mouse event on the canvas's viewport, at view pixels.
    static void canvasMouse(EditorGraphicsView& canvas, QEvent::Type type, QPoint at, Qt::MouseButtons held) {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, canvas.viewport()->mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(canvas.viewport(), &event);
    }
};

bool near(QColor seen, QColor expected, int tolerance = 2) {
    return std::abs(seen.red() - expected.red()) <= tolerance &&
           std::abs(seen.green() - expected.green()) <= tolerance &&
           std::abs(seen.blue() - expected.blue()) <= tolerance;
}

}  // namespace

// A press on a clip brings the pointer into it (3 pixels in, or half-way
// into a narrower bar); a press elsewhere jumps it and a held drag scrubs.
TEST_F(TimelinePanelTest, PressesMoveTheTimePointer) {
    ruler().setZoomLevel(12);  // 0.8 pixels a frame
    Item* narrow = dropOnNewRow(3, QString(), 125, 3);
    ASSERT_EQ(narrow->itemRect().x(), 100);
    ASSERT_EQ(narrow->width(), 2);
    press(QPointF(101, middleOf(narrow)));
    release(QPointF(101, middleOf(narrow)));
    EXPECT_EQ(pointer().pointerX(), 101);
    EXPECT_TRUE(narrow->isCurrent());

    Item* wide = dropOnNewRow(3, QString(), 250, 250);  // x 200 to 400
    press(QPointF(300, middleOf(wide)));
    release(QPointF(300, middleOf(wide)));
    EXPECT_EQ(pointer().pointerX(), 203);
    press(QPointF(350, middleOf(wide)));
    moveTo(QPointF(380, middleOf(wide)));
    release(QPointF(380, middleOf(wide)));
    EXPECT_EQ(pointer().pointerX(), 203) << "a pointer inside the current clip stays";

    // The gap under a row is empty space.
    const qreal gap = wide->trackObject()->rowRect().y() + 35 + 5;
    press(QPointF(500, gap));
    EXPECT_EQ(pointer().pointerX(), 500);
    moveTo(QPointF(520, gap));
    EXPECT_EQ(pointer().pointerX(), 520);
    release(QPointF(520, gap));
    mouse(QEvent::MouseMove, QPointF(560, gap), Qt::NoButton);
    EXPECT_EQ(pointer().pointerX(), 520) << "scrubbing ends with the button";
}

// One user move of the pointer seeks (and pauses) once; playback does not.
TEST_F(TimelinePanelTest, AUserMoveSeeksOnceAndPlaybackNever) {
    QSignalSpy paused(mPlayer.get(), &GLVideoPlayer::signal_pause);
    press(QPointF(400, 20));
    release(QPointF(400, 20));
    EXPECT_EQ(paused.count(), 1);
    EXPECT_EQ(model().currentFrame(), 100);
    EXPECT_EQ(ruler().currentX(), 400) << "the ruler follows";

    paused.clear();
    StandInCalls::clear();
    timeline().setCurrentFramePosition(150);
    EXPECT_EQ(pointer().pointerX(), 600);
    EXPECT_EQ(ruler().currentX(), 600);
    EXPECT_EQ(paused.count(), 0);
    kytest::drainRenderThread(*mPlayer);
    EXPECT_EQ(StandInCalls::matching("GLVideoPlayerHandler::seek").size(), 0);

    // A zoom moves marker and pointer to the current frame at the new
    // scale, and the clips follow.
    Item* clip = dropOnNewRow(3, QString(), 25, 100);
    panel().rulerView()->setZoomLevel(18);
    panel().onScaleChanged(18);
    EXPECT_EQ(clip->itemRect().x(), 200);
    EXPECT_EQ(clip->width(), 800);
    EXPECT_EQ(pointer().pointerX(), ruler().frameToX(150));
}

// Within the current key-framed clip a user move shows the canvas frame at
// the new time; within a clip without key frames it only seeks.
TEST_F(TimelinePanelTest, AMoveWithinAKeyFramedClipShowsItsCanvasFrame) {
    EditorGraphicsView& canvas = *mWindow->mainWidget()->previewPanel()->viewerWidget()->editorView();
    Item* keyed = dropOnNewRow(1, video(), 25, 100);  // x 100 to 500
    Item* plain = dropOnNewRow(1, video(), 25, 100);
    timeline().selectItem(keyed->uuid());
    for (int x : {200, 400}) {
        pointer().moveTo(x);
        ASSERT_GT(timeline().addKeyFrameAtCurrentTime(), 0) << x;
    }
    model().clearCanvasEditor();
    pointer().moveTo(300);
    EXPECT_EQ(canvas.editMode(), 1);
    EXPECT_EQ(model().currentFrame(), 75);

    timeline().selectItem(plain->uuid());
    model().clearCanvasEditor();
    pointer().moveTo(350);
    EXPECT_EQ(canvas.editMode(), 0);
    EXPECT_EQ(model().currentFrame(), 87);
}

// A click on a clip, with the time pointer elsewhere, brings the pointer
// into the clip (onto its first or second frame at close zooms) and shows
// the clip's canvas frame there, whether the clip was selected before or
// not: a drag on the canvas then moves the picture at the first try.
TEST_F(TimelinePanelTest, AClickOnAClipShowsItsCanvasFrameOnTheFrameThePointerLandsOn) {
    showWindow();
    EditorGraphicsView& canvas = *mWindow->mainWidget()->previewPanel()->viewerWidget()->editorView();
    struct Case {
        const char* what;
        int kind;
        int zoom;  // 15: 2 pixels a frame, 18: 8 pixels a frame
        bool selectedBefore;
    };
    const Case cases[] = {
        {"media", 1, 15, false},
        {"media, selected before", 1, 15, true},
        {"media at the closest zoom", 1, 18, false},
        {"text", 3, 15, false},
        {"text, selected before", 3, 18, true},
    };
    for (const Case& c : cases) {
        ruler().setZoomLevel(c.zoom);
        panel().onScaleChanged(c.zoom);
        Item* clip = dropOnNewRow(c.kind, c.kind == 1 ? video() : QString(), 25, 100);
        auto* clipModel = dynamic_cast<TrackItemModel*>(clip->itemModel());
        ASSERT_NE(clipModel, nullptr) << c.what;
        pointer().moveTo(timeline().frameToX(200));
        timeline().selectItem(c.selectedBefore ? clip->uuid() : QString());
        model().clearCanvasEditor();

        const QPointF on(clip->itemRect().center().x(), middleOf(clip));
        press(on);
        release(on);
        kytest::drainRenderThread(*mPlayer);
        EXPECT_TRUE(clip->isCurrent()) << c.what;
        EXPECT_GE(model().currentFrame(), 25) << c.what;
        EXPECT_LE(model().currentFrame(), 26) << c.what << ": the pointer lands on the clip's first frames";
        EXPECT_EQ(canvas.editMode(), 1) << c.what << ": the canvas frame shows";
        if (c.kind != 1) continue;

        // The picture fills the canvas: its middle is the frame's move zone.
        const QMatrix toView = canvas.canvasMatrix();
        const QPoint from = toView.map(EditorTransformObject(clipModel).boundingRect().center()).toPoint();
        const QPoint by(24, 12);
        const QPointF before = clipModel->position();
        canvasMouse(canvas, QEvent::MouseMove, from, Qt::NoButton);
        canvasMouse(canvas, QEvent::MouseButtonPress, from, Qt::LeftButton);
        canvasMouse(canvas, QEvent::MouseMove, from + by, Qt::LeftButton);
        canvasMouse(canvas, QEvent::MouseButtonRelease, from + by, Qt::NoButton);
        const QPointF moved = clipModel->position() - before;
        EXPECT_NEAR(moved.x(), by.x() / toView.m11(), 1.0) << c.what << ": the drag moves the picture";
        EXPECT_NEAR(moved.y(), by.y() / toView.m22(), 1.0) << c.what << ": the drag moves the picture";
    }
}

// The open edit page follows a key-framed clip to where its keys put it at
// the pointer: its centre 200 pixels right of the canvas centre at the
// second key.
TEST_F(TimelinePanelTest, AMoveWithinAKeyFramedClipReloadsTheOpenEditPage) {
    Item* keyed = dropOnNewRow(1, video(), 25, 100);  // x 100 to 500
    timeline().selectItem(keyed->uuid());
    auto* clip = dynamic_cast<TrackItemModel*>(keyed->itemModel());
    for (int x : {200, 400}) {
        pointer().moveTo(x);
        ASSERT_GT(timeline().addKeyFrameAtCurrentTime(), 0) << x;
    }
    clip->setPositionX(clip->position().x() + 200);
    QDoubleSpinBox* x = column().findChild<AssetEditSettingPanel*>()->findChildren<QDoubleSpinBox*>().at(0);
    for (const auto& [at, shown] : {std::pair{200, 0.0}, std::pair{400, 200.0}, std::pair{300, 100.0}}) {
        pointer().moveTo(at);
        kytest::drainRenderThread(*mPlayer);
        QApplication::processEvents();
        EXPECT_NEAR(x->value(), shown, 0.5) << "pointer at " << at;
    }
}

// Zooming in shows a video clip at its whole length at the new scale.
TEST_F(TimelinePanelTest, AZoomLaysVideoClipsOutAtTheNewScale) {
    Item* clip = dropOnNewRow(1, video(), 0, 250);
    ruler().setZoomLevel(9);
    panel().onScaleChanged(9);
    EXPECT_EQ(clip->width(), ruler().frameToX(250));
    ruler().setZoomLevel(18);
    panel().onScaleChanged(18);
    EXPECT_EQ(clip->width(), 2000);
}

TEST_F(TimelinePanelTest, TheDeleteKeyDeletesTheCurrentClip) {
    Item* clip = dropOnNewRow(3, QString(), 25, 100);
    const QString uuid = clip->uuid();
    press(QPointF(200, middleOf(clip)));
    QTest::keyClick(&tracks(), Qt::Key_Space);
    EXPECT_EQ(timeline().itemMap().count(uuid), 1u);
    QTest::keyClick(&tracks(), Qt::Key_Delete);
    EXPECT_EQ(timeline().itemMap().count(uuid), 0u);
    EXPECT_EQ(timeline().currentItem(), nullptr);
    release(QPointF(200, 20));
}

// The ruler and the header column scroll with the tracks.
TEST_F(TimelinePanelTest, TheRulerAndTheHeadersScrollWithTheTracks) {
    for (int i = 0; i < 12; ++i) dropOnNewRow(3, QString(), 0, 100);
    showWindow();
    tracks().horizontalScrollBar()->setValue(300);
    EXPECT_EQ(panel().rulerView()->horizontalScrollBar()->value(), 300);
    EXPECT_EQ(panel().rulerView()->horizontalScrollBar()->maximum(),
              tracks().horizontalScrollBar()->maximum());
    ASSERT_GT(tracks().verticalScrollBar()->maximum(), 100);
    tracks().verticalScrollBar()->setValue(100);
    EXPECT_EQ(panel().headerList()->verticalScrollBar()->value(), 100);
}

// The scene covers the content and 200 pixels past its last frame, never
// less than the view; the ruler gets it widened by the vertical scroll bar
// while that shows.
TEST_F(TimelinePanelTest, TheSceneCoversTheContentAndAtLeastTheView) {
    showWindow();
    QSignalSpy reported(&tracks(), &TrackGraphicsView::signal_SceneRect);
    ruler().setZoomLevel(1);  // 60 s in 60 pixels
    panel().onScaleChanged(1);
    QApplication::processEvents();
    timeline().updateSceneRect();  // with the scroll bars the narrower scene leaves
    const QSize view = tracks().size();
    EXPECT_EQ(tracks().sceneRect(), QRectF(0, 0, view.width(), view.height()));
    ASSERT_FALSE(reported.isEmpty());
    EXPECT_EQ(reported.last().at(0).toRectF(), QRectF(0, 0, view.width(), view.height()));

    ruler().setZoomLevel(18);  // 200 pixels a second
    panel().onScaleChanged(18);
    EXPECT_EQ(tracks().sceneRect().width(), 60 * 200 + 200);
    std::vector<Item*> clips;
    for (int i = 0; i < 12; ++i) clips.push_back(dropOnNewRow(3, QString(), 0, 25));
    QApplication::processEvents();
    EXPECT_EQ(tracks().sceneRect().height(), timeline().contentHeight());
    ASSERT_TRUE(tracks().verticalScrollBar()->isVisible());
    timeline().updateSceneRect();
    EXPECT_EQ(reported.last().at(0).toRectF().width(),
              tracks().sceneRect().width() + tracks().verticalScrollBar()->width());

    for (Item* clip : clips) {
        timeline().selectItem(clip->uuid());
        timeline().deleteCurrentItem();
    }
    EXPECT_TRUE(timeline().rowsOfType(3).empty());
    EXPECT_EQ(tracks().sceneRect().height(), view.height()) << "never lower than the view";
}

// The panel as the user sees it: row bodies, a hidden row, the selected
// audio clip's waveform, a dimmed text bar and the white pointer.
TEST_F(TimelinePanelTest, ThePanelPaintsRowsClipsAndThePointer) {
    Item* text = dropOnNewRow(3, QString(), 0, 50);  // x 0 to 200
    Item* sticker = dropOnNewRow(7, QString(), 0, 25);
    Item* audio = dropOnNewRow(2, tone(), 50, 100);  // x 200 to 600
    sticker->trackObject()->applyShown(false);
    timeline().selectItem(audio->uuid());
    showWindow();
    pointer().moveTo(700);
    QApplication::processEvents();
    const QImage shot = tracks().viewport()->grab().toImage();
    const auto at = [&](qreal x, qreal y) {
        return shot.pixelColor(static_cast<int>(x), static_cast<int>(y));
    };

    const QRectF textRow = text->trackObject()->rowRect();
    EXPECT_EQ(at(400, textRow.y() + 10), QColor(30, 30, 30)) << "a row's body";
    EXPECT_EQ(at(400, sticker->trackObject()->rowRect().y() + 10), QColor(25, 25, 25)) << "a hidden row";
    EXPECT_TRUE(near(at(580, audio->itemRect().center().y() - 15), QColor(5, 82, 104))) << "the waveform";
    const QColor dimmed = at(180, text->itemRect().center().y());
    EXPECT_TRUE(near(dimmed, QColor(105, 97, 57)))
        << dimmed.name().toStdString() << " text under black at 150";
    // The view antialiases: the white line on x 700 lights the pixels on
    // either side of it.
    for (int x : {699, 700}) {
        const QColor line = at(x, textRow.y() + 10);
        EXPECT_GT(line.red(), 135) << x;
        EXPECT_TRUE(line.red() == line.green() && line.green() == line.blue()) << x;
    }
    EXPECT_EQ(at(702, textRow.y() + 10), QColor(30, 30, 30));
}

// A waveform as wide as an hour of material at the closest zoom still
// scrolls to the right place, and never past its picture.
TEST(ClipPaint, TheWaveformScrollsWithTheInPointWithinItsPicture) {
    struct Case {
        int width;
        int64_t frames, source;
        int x;
    };
    const Case cases[] = {
        {32767, 75000, 90000, 27305},
        {400, 50, 200, 100},
        {400, 250, 200, 400},
        {400, -5, 200, 0},
        {400, 50, 0, 0},
        {400, 50, -25, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TrackControllerItem::waveformSourceX(c.width, c.frames, c.source), c.x)
            << c.width << " " << c.frames << " " << c.source;
    }
}
