#include <gtest/gtest.h>

#include "editor/view/EachGroupWidget.h"

#include <cstdio>

#include <QSize>
#include <QStringList>

#include "Render/Edit/KYZUEditManager.h"
#include "editor/app/CenterBarWidget.h"
#include "editor/app/MainWidget.h"
#include "editor/model/EditResizer.h"
#include "editor/widgets/CImgButton.h"
#include "tests/editor/model/ProjectModelFixture.h"
#include "tests/support/editor/ChildTask.h"
#include "tests/support/editor/QtMessages.h"

using namespace KYZUVideoEngine::Cutbench;
using kytest::StandInCalls;

namespace {

int printFreshModel() {
    ProjectModel* model = ProjectModel::instance();
    std::printf("%d %dx%d %d %d %d", model->fps(), model->editWidth(), model->editHeight(),
                model->currentFrame(), model->editManager() == nullptr,
                static_cast<int>(model->totalFrames()));
    return 0;
}

const kytest::ChildTaskRegistrar gFresh("fresh-model", &printFreshModel);

// Records the resize the model asks for and passes it on to the engine, or
// refuses it.
class RecordingResizer : public EditResizer {
public:
    explicit RecordingResizer(bool succeed) : mSucceed(succeed) {}
    bool resetEditSize(KYEdit::KYZUEditManager& manager, int width, int height, bool force) override {
        StandInCalls::record(QStringLiteral("resetEditSize(%1, %2, %3)").arg(width).arg(height).arg(force));
        return mSucceed && manager.resetEditSize(width, height, force);
    }

private:
    bool mSucceed;
};

// The tool bar's status changes, as calls.
void recordToolButtons(MainWindow& window) {
    for (int id = 1; id <= 5; ++id) {
        QObject::connect(window.mainWidget()->toolBar()->toolButton(id), &CImgButton::signal_currentStatus,
                         [id](int status) {
                             StandInCalls::record(QStringLiteral("toolButton(%1)=%2").arg(id).arg(status));
                         });
    }
}

const QString kRenders = QStringLiteral("GLVideoPlayerRenderer::render");

}  // namespace

using ProjectModelTest = kytest::ProjectModelFixture;

TEST(ProjectModel, AFreshModelHasTheProjectDefaults) {
    const kytest::ChildResult child = kytest::runChildTask("fresh-model");
    EXPECT_EQ(child.status, 0);
    EXPECT_EQ(child.output, QStringLiteral("25 1920x1080 0 1 0"));
}

TEST_F(ProjectModelTest, ASeekBeforeThePreviewOnlyStoresTheFrameAndARefreshShowsIt) {
    model().seekToFrame(40);
    EXPECT_EQ(model().currentFrame(), 40);
    EXPECT_TRUE(StandInCalls::all().isEmpty());

    player(false);
    model().seekToFrame(40);
    EXPECT_TRUE(StandInCalls::all().isEmpty()) << "no engine yet";

    GLVideoPlayer& preview = player(true);
    addContent(4.0);
    recordToolButtons(*mWindow);
    selectClip(2, 100, 200, 150);
    model().refreshCurrentFrame();
    EXPECT_EQ(callsBut(kRenders), QStringList({"GLVideoPlayer::seekAndRedraw(40)", "GLVideoPlayer::pause",
                                               "toolButton(1)=1", "toolButton(3)=1", "toolButton(2)=1"}));
    EXPECT_EQ(StandInCalls::count("GLVideoPlayerRenderer::render(2)"), 1);
    EXPECT_EQ(preview.currentEditManager()->currentFrame(), 40);
}

TEST_F(ProjectModelTest, AResizeRebuildsTheEngineInOrderAndTheSameSizeDoesNothing) {
    GLVideoPlayer& preview = player(true);
    model().seekToFrame(12);
    RecordingResizer resizer(true);
    model().setEditResizer(&resizer);
    StandInCalls::clear();

    model().setEditSize(QSize(1920, 1080));
    EXPECT_TRUE(StandInCalls::all().isEmpty());

    model().setEditSize(QSize(1080, 1920));
    const QStringList calls = callsBut(kRenders);
    const QStringList expected{"EditorGraphicsView::clearEditorObject",
                               "GLVideoPlayer::lockEditManager",
                               "resetEditSize(1080, 1920, 1)",
                               "GLVideoPlayer::unlockEditManager",
                               "GLVideoPlayer::updateOutputTexture",
                               "GLVideoPlayer::lockEditManager",
                               "GLVideoPlayer::unlockEditManager",
                               "GLVideoPlayer::seekAndRedraw(12)",
                               "GLVideoPlayer::pause"};
    EXPECT_EQ(calls.mid(0, expected.size()), expected);
    EXPECT_EQ(model().editWidth(), 1080);
    EXPECT_EQ(model().editHeight(), 1920);
    EXPECT_EQ(preview.currentEditManager()->width(), 1080);
    EXPECT_EQ(preview.currentEditManager()->height(), 1920);
}

TEST_F(ProjectModelTest, AFailedResizeKeepsThePreviousSizeAndTexture) {
    GLVideoPlayer& preview = player(true);
    RecordingResizer refusing(false);
    model().setEditResizer(&refusing);
    kytest::QtMessages messages;

    model().setEditSize(QSize(1080, 1920));
    EXPECT_EQ(model().editWidth(), 1920);
    EXPECT_EQ(model().editHeight(), 1080);
    EXPECT_EQ(preview.currentEditManager()->width(), 1920);
    EXPECT_EQ(StandInCalls::count("GLVideoPlayer::updateOutputTexture"), 0);
    EXPECT_EQ(StandInCalls::count("resetEditSize(1080, 1920, 1)"), 1);
    EXPECT_EQ(messages.count(QtWarningMsg), 1) << messages.all().join('\n').toStdString();
}

TEST_F(ProjectModelTest, AResizeWithoutAnEngineStoresTheSizeForTheEngineToCome) {
    player(false);
    model().setEditSize(QSize(1080, 1080));
    EXPECT_EQ(StandInCalls::count("GLVideoPlayer::updateOutputTexture"), 1);
    mPlayer->requestRedraw();
    ASSERT_NE(mPlayer->currentEditManager(), nullptr);
    EXPECT_EQ(mPlayer->currentEditManager()->width(), 1080);
    EXPECT_EQ(mPlayer->currentEditManager()->height(), 1080);
}

TEST_F(ProjectModelTest, EachClipKindShowsItsSettingPageAndCanvasEditor) {
    struct Case {
        int kind;
        int page;
        bool clears;
    };
    const QStringList clear = {"EditorGraphicsView::clearEditorObject"};
    EachGroupWidget* column = mWindow->mainWidget()->resourceColumn();
    ASSERT_NE(column, nullptr);
    // The clip stand-ins have no model: a media, text or sticker clip's
    // transform editor then only clears the canvas.
    const Case cases[] = {{0, 15, false}, {1, 7, true},  {2, 9, true}, {3, 10, true},  {4, 11, true},
                          {5, 12, true},  {6, 12, true}, {7, 8, true}, {8, 15, false}, {-1, 15, false}};
    for (const Case& c : cases) {
        StandInCalls::clear();
        column->setCurrentPanel(-1);
        model().showSettingPanelForType(c.kind);
        EXPECT_EQ(column->currentPageIndex(), c.page) << "kind " << c.kind;
        EXPECT_EQ(StandInCalls::all(), c.clears ? clear : QStringList()) << "kind " << c.kind;
    }

    StandInCalls::clear();
    column->setCurrentPanel(-1);
    model().selectionChanged(true);
    EXPECT_TRUE(StandInCalls::all().isEmpty());
    EXPECT_EQ(column->currentPageIndex(), -1);
    model().selectionChanged(false);
    EXPECT_EQ(StandInCalls::all(), clear);
    EXPECT_EQ(column->currentPageIndex(), 15);
    StandInCalls::clear();
    model().refreshSettingPanel();
    model().updateCanvasEditor();
    EXPECT_EQ(StandInCalls::all(), QStringList({"EditorGraphicsView::refreshEditor"}));
}
