/*
 * Drives the process-wide project model with a real window and preview player and checks what its
 * seeks, refreshes, resizes and panel switches cause. The evidence is mostly one shared log,
 * StandInCalls, which the fixture's player, the recording resizer and the tool-button hooks all
 * write to; a test clears it just before the step it measures and then compares the order of
 * entries. Draws enter that log from the render thread, so tests drain that thread first and leave
 * draws out of ordered comparisons. The defaults are read in a child task, because other tests
 * have the model of this process in their hands.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include <QCoreApplication>
#include <QSignalSpy>
#include <QSize>
#include <QStringList>
#include <QThread>

#include "Render/Edit/KYZUEditManager.h"
#include "editor/app/CenterBarWidget.h"
#include "editor/app/MainWidget.h"
#include "editor/canvas/EditorGraphicsView.h"
#include "editor/library/EachGroupWidget.h"
#include "editor/model/EditResizer.h"
#include "editor/preview/BaseViewerWidget.h"
#include "editor/preview/DualVideoViewerWidget.h"
#include "editor/preview/GLVideoPlayer.h"
#include "editor/widgets/CImgButton.h"
#include "tests/editor/model/ProjectModelFixture.h"
#include "tests/support/editor/ChildTask.h"
#include "tests/support/editor/QtMessages.h"

using namespace KYZUVideoEngine::Cutbench;
using kytest::StandInCalls;

namespace {

int printFreshModel() {
    // Touches the model without a window or player, so the values are the ones it starts with. The
    // fourth number is a comparison: 1 means there is no engine.
    ProjectModel* model = ProjectModel::instance();
    std::printf("%d %dx%d %d %d %d", model->fps(), model->editWidth(), model->editHeight(),
                model->currentFrame(), model->editManager() == nullptr,
                static_cast<int>(model->totalFrames()));
    return 0;
}

// The name is the key the parent passes to runChildTask, so both strings have to change together.
const kytest::ChildTaskRegistrar gFresh("fresh-model", &printFreshModel);

// Records the resize the model asks for and passes it on to the engine on
// the preview's render thread, as the engine's own resizer does, or refuses
// it.
class RecordingResizer : public EditResizer {
public:
    explicit RecordingResizer(bool succeed) : mSucceed(succeed) {}
    bool resetEditSize(KYEdit::KYZUEditManager& manager, int width, int height, bool force) override {
        // Recorded before the refusal below, so a refused resize still shows up in the log. The
        // flag prints as a number: force = true gives "resetEditSize(1080, 1920, 1)".
        StandInCalls::record(QStringLiteral("resetEditSize(%1, %2, %3)").arg(width).arg(height).arg(force));
        if (!mSucceed) return false;
        bool resized = false;
        ProjectPreview* player = ProjectModel::instance()->player();
        // The lambda writes to locals by reference and the result is returned right after, so this
        // relies on runOnRenderThread coming back only once the lambda has run.
        player->runOnRenderThread([&] {
            mOnRenderThread = QThread::currentThread() != QCoreApplication::instance()->thread();
            resized = manager.resetEditSize(width, height, force);
        });
        return resized;
    }
    // Stays false when the resize is refused, since the render thread is then not entered.
    bool mOnRenderThread = false;

private:
    bool mSucceed;
};

// The tool bar's status changes, as calls.
void recordToolButtons(MainWindow& window) {
    for (int id = 1; id <= 5; ++id) {
        // The id is captured by value because the connection outlives the loop variable.
        QObject::connect(window.mainWidget()->toolBar()->toolButton(id), &CImgButton::signal_currentStatus,
                         [id](int status) {
                             StandInCalls::record(QStringLiteral("toolButton(%1)=%2").arg(id).arg(status));
                         });
    }
}

// Draws run on the render thread, in no fixed order with the GUI's calls.
const QString kDraws = QStringLiteral("GLVideoPlayerHandler::draw");

}  // namespace

class ProjectModelTest : public kytest::ProjectModelFixture {
protected:
    EditorGraphicsView& canvas() {
        return *mWindow->mainWidget()->previewPanel()->viewerWidget()->editorView();
    }
};

TEST(ProjectModel, AFreshModelHasTheProjectDefaults) {
    const kytest::ChildResult child = kytest::runChildTask("fresh-model");
    EXPECT_EQ(child.status, 0);
    // 25 frames a second, 1920x1080, current frame 0, no engine (1), no frames in total.
    EXPECT_EQ(child.output, QStringLiteral("25 1920x1080 0 1 0"));
}

// Goes through three stages: no player, a player without an engine, and a player with one. Only
// the last may turn the stored frame into an engine seek.
TEST_F(ProjectModelTest, ASeekBeforeThePreviewOnlyStoresTheFrameAndARefreshShowsIt) {
    model().seekToFrame(40);
    EXPECT_EQ(model().currentFrame(), 40);
    EXPECT_TRUE(StandInCalls::all().isEmpty());

    player(false);
    model().seekToFrame(40);
    EXPECT_TRUE(StandInCalls::all().isEmpty()) << "no engine yet";

    // Nothing seeks from here on, so the frame 40 seen below can only be the one the model kept
    // while the player was exchanged.
    GLVideoPlayer& preview = player(true);
    // 4 seconds at 25 frames a second make 100 frames, so frame 40 lies inside the content.
    addContent(4.0);
    // Selecting turns delete and copy on; the pointer, placed after the
    // selection, lies in the clip once the refresh looks.
    selectClip(2, 100, 200, 150);
    // Hooked up after the selection, so the changes that selecting makes are not logged. The clip
    // covers pixels 100 to 299 and the pointer is at 150, which leaves button 2 turning on as the
    // one change the refresh makes.
    recordToolButtons(*mWindow);
    QSignalSpy renders(&preview, &GLVideoPlayer::renderRequested);
    QSignalSpy pauses(&preview, &GLVideoPlayer::signal_pause);
    model().refreshCurrentFrame();
    kytest::drainRenderThread(preview);
    EXPECT_EQ(callsBut(kDraws), QStringList({"GLVideoPlayerHandler::seek(40)", "toolButton(2)=1"}));
    ASSERT_EQ(renders.count(), 1);
    EXPECT_EQ(renders.first().at(0).toInt(), 2);
    EXPECT_EQ(pauses.count(), 1);
    EXPECT_EQ(StandInCalls::count(kDraws), 1);
    EXPECT_EQ(preview.currentEditManager()->currentFrame(), 40);
}

TEST_F(ProjectModelTest, AResizeRebuildsTheEngineInOrderAndTheSameSizeDoesNothing) {
    GLVideoPlayer& preview = player(true);
    addContent(4.0);
    // The seek comes before the log is cleared, so the seek(12) that ends the expected list is the
    // resize going back to the stored frame.
    model().seekToFrame(12);
    RecordingResizer resizer(true);
    // The resizer is local and is gone before TearDown runs. TearDown therefore takes it out of
    // the model first, ahead of its own setEditSize call.
    model().setEditResizer(&resizer);
    StandInCalls::clear();

    // Equal to the current size: not even the engine lock may be taken.
    model().setEditSize(QSize(1920, 1080));
    EXPECT_TRUE(StandInCalls::all().isEmpty());

    // Puts the canvas into edit mode 1, so that the 0 expected after the resize proves a change.
    canvas().showTransformEditor(nullptr);
    model().setEditSize(QSize(1080, 1920));
    kytest::drainRenderThread(preview);
    EXPECT_EQ(canvas().editMode(), 0) << "the canvas editor went first";
    // The resize under the lock, then the new output texture under it.
    const QStringList expected{"GLVideoPlayer::lockEditManager",   "resetEditSize(1080, 1920, 1)",
                               "GLVideoPlayer::unlockEditManager", "GLVideoPlayer::lockEditManager",
                               "GLVideoPlayer::unlockEditManager", "GLVideoPlayerHandler::seek(12)"};
    // Only the first six entries are compared; whatever follows the seek is left open.
    EXPECT_EQ(callsBut(kDraws).mid(0, expected.size()), expected);
    EXPECT_TRUE(resizer.mOnRenderThread);
    EXPECT_EQ(model().editWidth(), 1080);
    EXPECT_EQ(model().editHeight(), 1920);
    EXPECT_EQ(preview.currentEditManager()->width(), 1080);
    EXPECT_EQ(preview.currentEditManager()->height(), 1920);
    EXPECT_EQ(kytest::outputTextureSize(preview), QSize(1080, 1920));
}

TEST_F(ProjectModelTest, AFailedResizeKeepsThePreviousSizeAndTexture) {
    GLVideoPlayer& preview = player(true);
    RecordingResizer refusing(false);
    model().setEditResizer(&refusing);
    // Has to exist before the resize to catch the warning it gives.
    kytest::QtMessages messages;

    model().setEditSize(QSize(1080, 1920));
    EXPECT_EQ(model().editWidth(), 1920);
    EXPECT_EQ(model().editHeight(), 1080);
    EXPECT_EQ(preview.currentEditManager()->width(), 1920);
    EXPECT_EQ(kytest::outputTextureSize(preview), QSize(1920, 1080));
    // Exactly one request: the model asked the resizer and did not try again after the refusal.
    EXPECT_EQ(StandInCalls::count("resetEditSize(1080, 1920, 1)"), 1);
    EXPECT_EQ(messages.count(QtWarningMsg), 1) << messages.all().join('\n').toStdString();
}

TEST_F(ProjectModelTest, AResizeWithoutAnEngineStoresTheSizeForTheEngineToCome) {
    player(false);
    model().setEditSize(QSize(1080, 1080));
    // The output texture follows the new size at once, although no engine has been made yet.
    EXPECT_EQ(kytest::outputTextureSize(*mPlayer), QSize(1080, 1080));
    // This first draw creates the engine. The stored size must be what it is created with, since
    // no resize follows.
    kytest::redrawAndWait(*mPlayer);
    ASSERT_NE(mPlayer->currentEditManager(), nullptr);
    EXPECT_EQ(StandInCalls::count("GLVideoPlayerHandler::createRenderContext(1080, 1080, 25)"), 1);
    EXPECT_EQ(mPlayer->currentEditManager()->width(), 1080);
    EXPECT_EQ(mPlayer->currentEditManager()->height(), 1080);
    EXPECT_EQ(kytest::outputTextureSize(*mPlayer), QSize(1080, 1080));
}

TEST_F(ProjectModelTest, EachClipKindShowsItsSettingPageAndCanvasEditor) {
    // The kind passed in, the page expected in the resource column, and whether the canvas drops
    // from edit mode 1 to 0.
    struct Case {
        int kind;
        int page;
        bool canvasCleared;
    };
    EachGroupWidget* column = mWindow->mainWidget()->resourceColumn();
    ASSERT_NE(column, nullptr);
    // No clip is selected: a media, text or sticker clip's transform editor
    // then only clears the canvas.
    const Case cases[] = {{0, 15, false}, {1, 7, true},  {2, 9, true}, {3, 10, true},  {4, 11, true},
                          {5, 12, true},  {6, 12, true}, {7, 8, true}, {8, 15, false}, {-1, 15, false}};
    for (const Case& c : cases) {
        // Mode and page are set back for each kind, so a result left over from the case before
        // cannot pass for this one. Kind 0, for example, must reach page 15 from -1 and leave the
        // canvas in mode 1.
        canvas().showTransformEditor(nullptr);
        column->setCurrentPanel(-1);
        model().showSettingPanelForType(c.kind);
        EXPECT_EQ(column->currentPageIndex(), c.page) << "kind " << c.kind;
        EXPECT_EQ(canvas().editMode(), c.canvasCleared ? 0 : 1) << "kind " << c.kind;
    }

    // Starts from mode 2 and page -1: selectionChanged(true) must leave both alone, while false
    // brings page 15 and clears the canvas.
    canvas().showMaskEditor(nullptr);
    column->setCurrentPanel(-1);
    model().selectionChanged(true);
    EXPECT_EQ(column->currentPageIndex(), -1);
    EXPECT_EQ(canvas().editMode(), 2);
    model().selectionChanged(false);
    EXPECT_EQ(column->currentPageIndex(), 15);
    EXPECT_EQ(canvas().editMode(), 0);
}
