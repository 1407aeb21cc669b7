#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include <QImage>
#include <QLabel>
#include <QSignalSpy>

#include "editor/canvas/EditorGraphicsView.h"
#include "editor/helper/TimeText.h"
#include "editor/model/EditResizer.h"
#include "editor/model/ItemModel.h"
#include "editor/timeline/TrackTimeAxisLine.h"
#include "editor/widgets/CComboBox.h"
#include "tests/editor/preview/viewer/ViewerFixture.h"

using namespace KYZUVideoEngine::Cutbench;
using kytest::fixture;
using kytest::showsPause;
using kytest::StandInCalls;

namespace {

// Refuses every resize, as an engine that cannot rebuild its project does.
class RefusingResizer : public EditResizer {
public:
    bool resetEditSize(KYEdit::KYZUEditManager&, int, int, bool) override { return false; }
};

using ViewerTest = kytest::ViewerFixture;

}  // namespace

// Back and forward jump 4 seconds, held to the project's start and end.
TEST_F(ViewerTest, BackAndForwardJumpFourSecondsWithinTheProject) {
    addStill(2.4);  // 60 frames
    goTo(10);
    EXPECT_EQ(drawnAfter([&] { panel().forwardBtnEvent(); }), 60) << "held to the end";
    addStill(10.0);
    goTo(60);
    EXPECT_EQ(drawnAfter([&] { panel().backBtnEvent(); }), 0);
    goTo(150);
    EXPECT_EQ(drawnAfter([&] { panel().backBtnEvent(); }), 50);
    EXPECT_EQ(engine().currentFrame(), 50);
}

// A red 2 s clip from 4 s to 6 s, black before it. While paused each
// jump shows its frame at once, with no other redraw: the picture, the
// time label and the pointer move 4 s, held within the project (at its end
// the engine shows its last frame); play at the project's end starts again
// from its start.
TEST_F(ViewerTest, WhilePausedEachJumpMovesThePictureTheLabelAndThePointerAtOnce) {
    const AssetItemData entry(fixture("viewer_red_2s.mp4"), 1);
    TrackControllerItem* clip = dropEntry(entry, QPoint(416, 20));
    ASSERT_NE(clip, nullptr);
    ASSERT_EQ(clip->itemModel()->startFrame(), 100);
    goTo(0);
    ASSERT_EQ(player().handler()->totalFrames(), 150u);
    const auto redShown = [&] {
        const QImage shown = player().grabFramebuffer();
        const QColor c = shown.pixelColor(shown.width() / 2, shown.height() / 2);
        return c.red() > 200 && c.green() < 60 && c.blue() < 60;
    };
    ASSERT_FALSE(redShown());
    const auto expectShown = [&](int frame, bool red, const char* what) {
        kytest::drainRenderThread(player());
        EXPECT_EQ(engine().currentFrame(), static_cast<uint64_t>(std::min(frame, 149))) << what;
        EXPECT_EQ(model().currentFrame(), frame) << what;
        EXPECT_EQ(timeline().trackView()->timePointer()->pointerX(), timeline().frameToX(frame)) << what;
        EXPECT_EQ(panel().timeLabel()->text(), formatFrameTime(frame, 25, true, true) +
                                                   QStringLiteral(" / ") +
                                                   formatFrameTime(150, 25, true, true))
            << what;
        EXPECT_EQ(redShown(), red) << what;
    };
    panel().forwardBtnEvent();
    expectShown(100, true, "forward from 0");
    panel().forwardBtnEvent();
    expectShown(150, true, "forward held to the end");
    panel().backBtnEvent();
    expectShown(50, false, "back from the end");
    panel().backBtnEvent();
    expectShown(0, false, "back held to the start");
    EXPECT_FALSE(player().isPlaying());

    panel().forwardBtnEvent();
    panel().forwardBtnEvent();
    expectShown(150, true, "at the end");
    QSignalSpy drawn(player().renderer(), &GLVideoPlayerRenderer::frameRenderFinished);
    panel().playButton()->setCurrentStatus(1);
    ASSERT_TRUE(kytest::waitUntil([&] { return drawn.count() >= 3; }, 20000));
    panel().playButton()->setCurrentStatus(0);
    EXPECT_LT(drawn.front().at(0).value<long>(), 25) << "play at the end starts again from the start";
}

// Every aspect choice sets the project size; the picture is fitted into the
// box less 10 pixels below, and a box with no room changes nothing.
TEST_F(ViewerTest, TheAspectChoiceSizesTheProjectAndFitsThePicture) {
    const QSize sizes[] = {{1920, 1440}, {1080, 1080}, {1440, 1920}, {1080, 1920}, {1920, 1080}};
    for (int i : {1, 2, 3, 4, 0}) {
        SCOPED_TRACE(i);
        panel().aspectChoice()->setCurrentIndex(i);
        EXPECT_EQ(QSize(model().editWidth(), model().editHeight()), sizes[(i + 4) % 5]);
    }
    panel().aspectChoice()->setCurrentIndex(4);
    BaseViewerWidget& viewer = *panel().viewerWidget();
    const int room = viewer.height() - 10;
    ASSERT_GT(room, 100);
    EXPECT_NEAR(player().height(), room, 1) << "a tall picture takes the height";
    EXPECT_NEAR(player().width(), room * 1080 / 1920, 1);
    EXPECT_EQ(viewer.editorView()->size(), player().size()) << "the canvas lies over the picture";

    const QSize fitted = player().size();
    viewer.resize(viewer.width(), 8);
    EXPECT_EQ(player().size(), fitted) << "no room: no fitting";
}

// A project that cannot be rebuilt at the chosen size keeps its size: the
// choice goes back to the size in use and the user is told; a choice that
// works after it becomes the size in use.
TEST_F(ViewerTest, AFailedResizePutsTheChoiceBackToTheSizeInUseAndTellsTheUser) {
    addStill(1.0);
    RefusingResizer refusing;
    QStringList told;
    UserNotice::setSink([&told](QWidget* parent, const QString& title, const QString& text) {
        told << QStringLiteral("%1 %2: %3").arg(parent != nullptr).arg(title, text);
    });
    struct Step {
        int choice;
        bool refused;
        int shown;
        QSize size;
    };
    const Step steps[] = {
        {4, true, 0, {1920, 1080}},
        {2, false, 2, {1080, 1080}},
        {3, true, 2, {1080, 1080}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.choice);
        told.clear();
        model().setEditResizer(step.refused ? &refusing : nullptr);
        panel().aspectChoice()->setCurrentIndex(step.choice);
        EXPECT_EQ(panel().aspectChoice()->currentIndex(), step.shown);
        EXPECT_EQ(QSize(model().editWidth(), model().editHeight()), step.size);
        EXPECT_EQ(told.size(), step.refused ? 1 : 0) << told.join('\n').toStdString();
    }
    model().setEditResizer(nullptr);
    UserNotice::setSink(nullptr);
    EXPECT_EQ(told,
              QStringList({QString::fromUtf8("1 无法更改画面比例: 项目无法改为 3:4（1440x1920），画面仍为 "
                                             "1080x1080。")}));
}

// A pause from anywhere shows play again and stops the sound.
TEST_F(ViewerTest, APauseShowsPlayAgainAndStopsTheSound) {
    addStill(10.0);
    CPushButton& button = *panel().playButton();
    EXPECT_FALSE(showsPause(button));
    button.setCurrentStatus(1);
    model().audioManager()->waitForAudioThread();
    EXPECT_TRUE(player().isPlaying());
    EXPECT_TRUE(showsPause(button));
    EXPECT_TRUE(mSink->started());

    emit player().signal_pause();
    model().audioManager()->waitForAudioThread();
    EXPECT_FALSE(showsPause(button));
    EXPECT_FALSE(player().isPlaying());
    EXPECT_FALSE(mSink->started());
}

// A red clip dragged from a library list onto the tracks and played: every
// frame in order, the pointer moved by playback alone, and at the end the
// button shows play, the label the total twice and the pointer the end.
TEST_F(ViewerTest, ADroppedClipPlaysToItsEnd) {
    const AssetItemData entry(fixture("viewer_red_2s.mp4"), 1);
    ASSERT_EQ(entry.durationFrames, 50);
    TrackControllerItem* clip = dropEntry(entry, QPoint(10, 20));
    ASSERT_NE(clip, nullptr);
    ASSERT_EQ(timeline().itemMap().size(), 1u);
    EXPECT_EQ(clip->itemRect().x(), 0);
    goTo(0);
    ASSERT_EQ(player().handler()->totalFrames(), 50u);

    timeline().selectItem(clip->uuid());
    model().showTransformEditor(clip->itemModel());
    EditorGraphicsView& canvas = *panel().viewerWidget()->editorView();
    ASSERT_NE(canvas.editMode(), 0);

    TrackTimeAxisLine& pointer = *timeline().trackView()->timePointer();
    QSignalSpy userMoves(&pointer, &TrackTimeAxisLine::signal_PosChanged);
    QSignalSpy drawn(player().renderer(), &GLVideoPlayerRenderer::frameRenderFinished);
    StandInCalls::clear();
    const uint64_t skippedBefore = player().skippedFrames();
    CPushButton& button = *panel().playButton();
    button.setCurrentStatus(1);
    EXPECT_EQ(canvas.editMode(), 0) << "playing clears the canvas editor";

    // A picture of the panel while it plays: red at the preview's centre
    // and the pause picture on the button.
    const QPoint centre = player().mapTo(&panel(), player().rect().center());
    QColor seen;
    bool pauseShown = false;
    const bool redWhilePlaying = kytest::waitUntil(
        [&] {
            if (drawn.count() < 5 || !player().isPlaying()) return false;
            seen = panel().grab().toImage().pixelColor(centre);
            pauseShown = showsPause(button);
            return seen.red() > 200 && seen.green() < 60 && seen.blue() < 60;
        },
        20000);
    EXPECT_TRUE(redWhilePlaying) << qPrintable(seen.name());
    EXPECT_TRUE(pauseShown);

    ASSERT_TRUE(kytest::waitUntil([&] { return !showsPause(button); }, 30000)) << "playback stops";
    EXPECT_FALSE(player().isPlaying());
    QList<long> frames;
    for (const QList<QVariant>& call : drawn) frames << call.at(0).value<long>();
    // Frame 0 is on screen already; the last frame is told as the total,
    // which ends playback. The frames come in order, each at most once: a
    // machine that keeps up draws all 49, one that does not skips those it
    // cannot draw in time, and counts them.
    ASSERT_FALSE(frames.isEmpty());
    EXPECT_EQ(frames.back(), 50);
    for (int i = 1; i < frames.size(); ++i) EXPECT_LT(frames[i - 1], frames[i]) << i;
    EXPECT_GE(frames.front(), 1);
    EXPECT_EQ(static_cast<uint64_t>(frames.size()) + player().skippedFrames() - skippedBefore, 49u);
    EXPECT_TRUE(StandInCalls::matching("GLVideoPlayerHandler::seek").isEmpty()) << "playback never seeks";
    EXPECT_EQ(userMoves.count(), 0);
    const QString total = formatFrameTime(50, 25, true, true);
    EXPECT_EQ(panel().timeLabel()->text(), total + QStringLiteral(" / ") + total);
    EXPECT_EQ(pointer.pointerX(), timeline().frameToX(50));
}

// Records every widget shown as a window of its own.
class WindowShows : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (event->type() == QEvent::Show && widget && widget->isWindow()) shown << widget;
        return false;
    }
    QList<QWidget*> shown;
};

// The picture and canvas pages are the viewer's own before the stack shows
// them: none of them is ever a window of its own, where the player's GL
// would be set up a first time, to be set up again (and its first buffers
// lost) once the page moves into the viewer.
TEST(ViewerPages, NoPageOfANewViewerIsShownAsAWindow) {
    WindowShows shows;
    qApp->installEventFilter(&shows);
    {
        BaseViewerWidget viewer;
        EXPECT_TRUE(shows.shown.isEmpty());
    }
    qApp->removeEventFilter(&shows);
}

// The picture fits the box less 10 pixels below; a project without a size
// leaves the sizes as they are.
TEST(ViewerPages, AProjectWithoutASizeFitsNothing) {
    ProjectModel& model = *ProjectModel::instance();
    BaseViewerWidget viewer;
    viewer.resize(400, 300);
    viewer.fitToProjectSize();
    EXPECT_EQ(viewer.videoPlayer()->size(), QSize(400, 225));
    model.setEditSize(QSize(0, 0));
    viewer.resize(300, 300);
    viewer.fitToProjectSize();
    EXPECT_EQ(viewer.videoPlayer()->size(), QSize(400, 225));
    model.setEditSize(QSize(1920, 1080));
}
