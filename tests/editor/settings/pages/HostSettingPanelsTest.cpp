// The resource column's media clip, transition and key-frame panels: where
// they stand in the stack, what showing each refreshes, and the media
// panel's changes and canvas edits reaching the preview and the panel.
#include <gtest/gtest.h>

#include <tuple>

#include <QAbstractSlider>
#include <QLabel>
#include <QStackedWidget>

#include "editor/app/MainWidget.h"
#include "editor/app/MainWindow.h"
#include "editor/canvas/EditorControllerObject.h"
#include "editor/canvas/EditorGraphicsView.h"
#include "editor/canvas/EditorObject.h"
#include "editor/library/EachGroupWidget.h"
#include "editor/model/AssetTrackItemModel.h"
#include "editor/model/ItemMaskModel.h"
#include "editor/settings/AssetEditSettingPanel.h"
#include "editor/settings/AssetMaskSettingPanel.h"
#include "editor/settings/AssetSettingPanel.h"
#include "editor/settings/KeyFrameSettingPanel.h"
#include "editor/settings/TransitionSettingPanel.h"
#include "editor/timeline/TrackTransitionItem.h"
#include "tests/editor/settings/pages/PageControls.h"
#include "tests/support/editor/ClipKindsFixture.h"

using namespace KYZUVideoEngine::Cutbench;
using kytest::StandInCalls;

// The tests drive the panels through the resource column of a real main window, not as lone
// widgets. The pointers below are borrowed: the column's widget tree owns the panels, and the
// model belongs to the media clip.
class HostSettingPanels : public kytest::ClipKindsFixture {
protected:
    void SetUp() override {
        kytest::ClipKindsFixture::SetUp();
        // A skip raised in the base class ends that function alone, so it has to be asked for here
        // before the window is used.
        if (IsSkipped()) return;
        ASSERT_NE(model().mainWindow(), nullptr);
        mHost = mWindow->mainWidget()->resourceColumn();
        ASSERT_NE(mHost, nullptr);
        mMediaPanel = mHost->findChild<AssetSettingPanel*>();
        mTransitionPanel = mHost->findChild<TransitionSettingPanel*>();
        mKeyFramePanel = mHost->findChild<KeyFrameSettingPanel*>();
        // A fatal failure in the setup keeps the test body from running, so the tests use these
        // pointers unchecked.
        ASSERT_TRUE(mMediaPanel && mTransitionPanel && mKeyFramePanel);
        mMedia = &modelOf<AssetTrackItemModel>(TrackContentMedia);
        select(clip(TrackContentMedia));
        TrackControllerManager::instance()->setTimePointerX(20 * 4);
    }
    QAbstractSlider* opacity() { return kytest::slidersOf(*mMediaPanel->editPage()).at(2); }
    QWidget* shown() { return mHost->stack()->currentWidget(); }

    EachGroupWidget* mHost = nullptr;
    AssetSettingPanel* mMediaPanel = nullptr;
    TransitionSettingPanel* mTransitionPanel = nullptr;
    KeyFrameSettingPanel* mKeyFramePanel = nullptr;
    AssetTrackItemModel* mMedia = nullptr;
};

// Showing a page is what refreshes its panel. Values are therefore changed in the models
// beforehand, and the controls are compared before and after the page is shown.
TEST_F(HostSettingPanels, EachPageShowsItsPanelRefreshedAndTheMediaPanelChoosesTheCanvasEditor) {
    QStackedWidget* stack = mHost->stack();
    EXPECT_EQ(stack->indexOf(mMediaPanel), 7);
    EXPECT_EQ(stack->indexOf(mTransitionPanel), 11);
    EXPECT_EQ(stack->indexOf(mKeyFramePanel), 14);
    mMedia->setOpacity(0.3f);
    EXPECT_NE(opacity()->value(), 30) << "nothing is refreshed before it is shown";
    // 99 is the maximum a Qt slider starts with, so the transition panel has not set its range
    // yet.
    EXPECT_EQ(mTransitionPanel->durationSlider()->maximum(), 99);

    // The canvas is emptied first, so an editor found on it afterwards must come from showing the
    // panel.
    canvas().clearEditorObject();
    mHost->setCurrentPanel(7);
    EXPECT_EQ(shown(), mMediaPanel);
    EXPECT_EQ(opacity()->value(), 30);
    EXPECT_EQ(canvasClip(1), mMedia) << "the media panel showed the clip's frame";

    // A 4 s clip followed by a 3 s one, the first owning a 1 s transition.
    TrackControllerObject* row = addRow(TrackContentMedia);
    // The timeline has 25 units to a second here: 300 is 12 s and 100 is 4 s, then 400 is 16 s and
    // 75 is 3 s. The second clip starts exactly where the first ends.
    TrackControllerItem* owner = dropClip(*row, defaultPath(TrackContentMedia), 300, 100);
    TrackControllerItem* next = dropClip(*row, defaultPath(TrackContentMedia), 400, 75);
    for (auto [item, start, seconds] : {std::tuple{owner, 12.0, 4.0}, std::tuple{next, 16.0, 3.0}}) {
        // The times are also written to the models directly, so the limits expected below rest on
        // exact seconds.
        item->itemModel()->setStartTime(start);
        item->itemModel()->setDuration(seconds);
    }
    TrackControllerManager* timeline = TrackControllerManager::instance();
    timeline->attachTransition(owner, mPackages.transition());
    dynamic_cast<AssetTrackItemModel*>(owner->itemModel())->setTransitionDuration(1.0f);
    timeline->selectTransition(timeline->transitionItemOf(owner));
    // The column's page numbers are not stack indexes throughout: page 13 shows the panel at stack
    // index 11, while 7 and 14 happen to be the same in both.
    mHost->setCurrentPanel(13);
    EXPECT_EQ(shown(), mTransitionPanel);
    // The slider counts tenths of a second. Its maximum of 1.5 s is half of the shorter
    // neighbour's 3 s, and the 1 s transition stands at 10.
    EXPECT_EQ(mTransitionPanel->durationSlider()->maximum(), 15);
    EXPECT_EQ(mTransitionPanel->durationSlider()->value(), 10);
    mHost->setCurrentPanel(14);
    EXPECT_EQ(shown(), mKeyFramePanel);
    EXPECT_EQ(mHost->currentPageIndex(), 14);
}

TEST_F(HostSettingPanels, ARefreshReachesTheMediaPanelOnlyWhileItsPageIsCurrent) {
    mHost->setCurrentPanel(7);
    // The canvas's state is taken after the panel is shown, because showing it sets up the canvas
    // editor. A refresh of the current panel must leave that editor untouched.
    const QString before = canvasState();
    mMedia->setOpacity(0.45f);
    mHost->refreshCurrentPanel();
    EXPECT_EQ(opacity()->value(), 45);
    EXPECT_EQ(canvasState(), before) << "the canvas asked, it keeps its editor";
    for (int page : {13, 14}) {
        mHost->setCurrentPanel(page);
        // The model moves on to 0.6 while another page is current. The slider still reads 45
        // afterwards, so the refresh did not reach the hidden media panel.
        mMedia->setOpacity(0.6f);
        mHost->refreshCurrentPanel();
        EXPECT_EQ(opacity()->value(), 45) << page;
    }
}

TEST_F(HostSettingPanels, AnOpacityChangeRedrawsOnceAndRefreshesTheCanvasEditorOnce) {
    mHost->setCurrentPanel(7);
    const EditorObject* editor = canvas().controllerObject()->editorObject();
    ASSERT_NE(editor, nullptr);
    // The clip is moved without the canvas reading it again, so a changed bounding rectangle after
    // the slider step proves a reload.
    const QRectF stale = moveBehindCanvas(*mMedia, QPointF(40, 30));
    // Redraws caused by the setup and by showing the panel are dropped, which leaves exactly the
    // one of the opacity change.
    StandInCalls::clear();
    opacity()->setValue(55);
    EXPECT_FLOAT_EQ(mMedia->opacity(), 0.55f);
    EXPECT_EQ(redraws(), 1);
    // Comparing pointers tells a reload of the existing editor from its replacement, which the
    // rectangle alone could not.
    EXPECT_EQ(canvas().controllerObject()->editorObject(), editor) << "the same editor, not a new one";
    EXPECT_NE(canvas().controllerObject()->boundingRect(), stale) << "reloaded from the clip";
}

TEST_F(HostSettingPanels, AMaskDraggedOnTheCanvasReloadsTheShownMaskPage) {
    // The mask type is set before the panel is shown, so the page has a mask to load when it first
    // appears.
    mMedia->maskModel()->setMaskType(1);
    mHost->setCurrentPanel(7);
    mMediaPanel->setCurrentPage(AssetSettingPanel::MaskPage);
    QAbstractSlider* scale = kytest::slidersOf(*mMediaPanel->maskPage()).at(0);
    EXPECT_EQ(mMediaPanel->maskPage()->labelForSlider(scale)->text(), "100%");
    mMedia->maskModel()->setScale(QPointF(2, 2));  // as the canvas editor writes it
    // Writing the scale to the model does not update the page by itself in this test. The refresh
    // asked of the model has to travel through the column to the mask page, where a factor of 2
    // reads as 200%.
    model().refreshSettingPanel();
    EXPECT_EQ(mMediaPanel->maskPage()->labelForSlider(scale)->text(), "200%");
}
