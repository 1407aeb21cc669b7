/*
 * Checks the page that sets a transition's length, from its range arithmetic up to the engine's
 * redraws. The fixture lays clips on one media row, attaches a transition to the first of a pair
 * and makes it the timeline's current one, which is where the page finds what to edit. A refresh
 * then carries the model's length to slider and label, while a slider move or the delete button
 * carries changes back to model and track. Redraws are counted from recorded engine calls, so the
 * record has to be cleared before the step under test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <QAbstractSlider>
#include <QLabel>
#include <QTest>

#include "editor/app/MainWidget.h"
#include "editor/app/MainWindow.h"
#include "editor/helper/TrackContentType.h"
#include "editor/library/EachGroupWidget.h"
#include "editor/model/AssetTrackItemModel.h"
#include "editor/settings/TransitionSettingPanel.h"
#include "editor/timeline/TrackTransitionItem.h"
#include "editor/widgets/CPushButton.h"
#include "tests/editor/model/ClipPackages.h"
#include "tests/editor/model/ProjectModelFixture.h"

using namespace KYZUVideoEngine::Cutbench;
using kytest::StandInCalls;

namespace {

// The transition page over a real engine: a media row whose clips a test
// lays out, one of them owning a transition.
class TransitionPage : public kytest::ProjectModelFixture {
protected:
    void SetUp() override {
        ProjectModelFixture::SetUp();
        // A skip in the base SetUp only returns from that function, so it has to be checked again
        // here before the player is used.
        if (IsSkipped()) return;
        player(true);
        addContent(10.0);
        mRow = addRow(TrackContentMedia);
        mPage = std::make_unique<TransitionSettingPanel>();
    }
    void TearDown() override {
        // The page goes while the fixture's project still stands; left to the member's destructor
        // it would outlive the base TearDown. After a skipped SetUp the pointer is null and the
        // reset does nothing.
        mPage.reset();
        ProjectModelFixture::TearDown();
    }

    // A clip of the row lasting seconds from the start second.
    TrackControllerItem* clipAt(double start, double seconds) {
        // The drop counts in frames, 25 to the second: clipAt(4.0, 3.0) drops at frame 100 with 75
        // frames. The model is then given the same start and length in seconds.
        TrackControllerItem* clip =
            dropClip(*mRow, fixture("clip_video_10s.mp4"), static_cast<int>(start * 25), int(seconds * 25));
        model(clip)->setStartTime(start);
        model(clip)->setDuration(seconds);
        return clip;
    }
    // The clip's transition of the length, made the current one.
    void pickTransition(TrackControllerItem* owner, float seconds) {
        TrackControllerManager* timeline = TrackControllerManager::instance();
        timeline->attachTransition(owner, mPackages.transition());
        // A failed assertion leaves only this helper, not the test that called it.
        ASSERT_TRUE(modelOf(owner)->hasTransition());
        modelOf(owner)->setTransitionDuration(seconds);
        timeline->selectTransition(timeline->transitionItemOf(owner));
        // Drops the calls made while setting up, so that redraws() starts from zero for the
        // caller.
        StandInCalls::clear();
    }
    // Null when the clip's model is of another type; the callers dereference it unchecked, so pass
    // only clips from clipAt.
    static AssetTrackItemModel* modelOf(TrackControllerItem* clip) {
        return dynamic_cast<AssetTrackItemModel*>(clip->itemModel());
    }
    // This overload hides the base's model(), which the tests also call for the project; the using
    // declaration brings it back.
    static AssetTrackItemModel* model(TrackControllerItem* clip) { return modelOf(clip); }
    using ProjectModelFixture::model;

    QAbstractSlider* slider() { return mPage->durationSlider(); }
    QString label() { return mPage->labelForSlider(slider())->text(); }
    // The engine's seeks: only a redraw makes them here.
    static int redraws() { return StandInCalls::matching("GLVideoPlayerHandler::seek(").size(); }

    TrackControllerObject* mRow = nullptr;
    kytest::ClipPackages mPackages;
    std::unique_ptr<TransitionSettingPanel> mPage;
};

}  // namespace

// The shorter clip decides: 4 s and 3 s give 1.5 s, so 15. Tenths are cut, not rounded: half of
// 2.99 is 1.495, so 14. A missing next clip, a NaN or an infinite length gives 0, and a huge
// finite length stops at INT_MAX.
TEST(TransitionSettingPanel, TheRangeIsHalfTheShorterClipInTenths) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double owner;
        double next;
        int maximum;
    } cases[] = {{4.0, 3.0, 15}, {10.0, 10.0, 50}, {3.0, 8.0, 15}, {5.0, 0.0, 0},          {2.99, 9.0, 14},
                 {nan, 3.0, 0},  {3.0, nan, 0},    {inf, 3.0, 0},  {1e300, 1e300, INT_MAX}};
    for (const auto& c : cases) {
        EXPECT_EQ(TransitionSettingPanel::maximumTenths(c.owner, c.next), c.maximum)
            << c.owner << " " << c.next;
    }
    EXPECT_EQ(TransitionSettingPanel::secondsText(1.5f), "1.5s");
    EXPECT_EQ(TransitionSettingPanel::secondsText(2.0f), "2s");
    EXPECT_EQ(TransitionSettingPanel::secondsText(0.0f), "0s");
}

TEST_F(TransitionPage, ARefreshSetsTheRangeFromBothClipsAndShowsTheLength) {
    EXPECT_EQ(slider()->maximum(), 99) << "the default range before the first refresh";
    TrackControllerItem* four = clipAt(0.0, 4.0);
    clipAt(4.0, 3.0);
    pickTransition(four, 1.0f);
    mPage->updateParamToModel();
    EXPECT_EQ(slider()->minimum(), 0);
    EXPECT_EQ(slider()->maximum(), 15);
    EXPECT_EQ(slider()->value(), 10);
    EXPECT_EQ(label(), "1s");

    // A second pair further along the same row, so the range has to grow from 15 to 50 and not
    // keep the earlier limit.
    TrackControllerItem* ten = clipAt(20.0, 10.0);
    clipAt(30.0, 10.0);
    pickTransition(ten, 2.0f);
    mPage->updateParamToModel();
    EXPECT_EQ(slider()->maximum(), 50);
    EXPECT_EQ(slider()->value(), 20);
    EXPECT_EQ(label(), "2s");

    // The last clip of its row: nothing to blend into.
    TrackControllerItem* last = clipAt(50.0, 6.0);
    pickTransition(last, 1.5f);
    mPage->updateParamToModel();
    EXPECT_EQ(slider()->maximum(), 0);
    EXPECT_EQ(slider()->value(), 0);
    EXPECT_EQ(label(), "1.5s") << "the model's length, though the slider is held at 0";
    // The last refresh moved the slider from 20 to 0, and that move must not be written back as a
    // new length. The count covers this refresh alone, since pickTransition clears the calls.
    EXPECT_EQ(redraws(), 0) << "a refresh writes nothing";
}

TEST_F(TransitionPage, TheSliderWritesTheLengthInTenthsAndRedrawsOnce) {
    TrackControllerItem* owner = clipAt(0.0, 4.0);
    clipAt(4.0, 3.0);
    pickTransition(owner, 1.0f);
    mPage->updateParamToModel();
    // A clip's duration includes its transition, 1 s here, so the expected total is this base plus
    // the new length: about 4 + 1.5 = 5.5 s for the first case.
    const double withoutTransition = model(owner)->duration() - 1.0;
    const struct {
        int value;
        const char* text;
        double seconds;
    } cases[] = {{15, "1.5s", 1.5}, {0, "0s", 0.0}, {7, "0.7s", 0.7}};
    for (const auto& c : cases) {
        StandInCalls::clear();
        // QAbstractSlider signals only a changed value, so each case must differ from the one
        // before: 10 from the refresh, then 15, 0 and 7, all within the range of 0 to 15.
        slider()->setValue(c.value);
        EXPECT_EQ(label(), c.text);
        EXPECT_NEAR(model(owner)->mediaTrack()->transitionDuration(), c.seconds, 1e-6) << c.text;
        EXPECT_NEAR(model(owner)->transitionDuration(), c.seconds, 1e-6);
        EXPECT_NEAR(model(owner)->duration(), withoutTransition + c.seconds, 1e-3) << c.text;
        EXPECT_EQ(redraws(), 1) << c.text;
        EXPECT_EQ(locks(), unlocks());
    }
    // A frame draws with the transition at 0 s: a length of 0 blends nothing.
    model().refreshCurrentFrame();
}

TEST_F(TransitionPage, WithoutACurrentTransitionAMoveChangesOnlyTheLabel) {
    TrackControllerItem* owner = clipAt(0.0, 4.0);
    clipAt(4.0, 3.0);
    // Attached but never selected, so the timeline has no current transition although the clip
    // owns one, at a length of 1 s.
    TrackControllerManager::instance()->attachTransition(owner, mPackages.transition());
    EachGroupWidget* column = mWindow->mainWidget()->resourceColumn();
    column->setCurrentPanel(13);
    StandInCalls::clear();
    // No refresh has narrowed the range yet, so 15 fits in the default 0 to 99.
    slider()->setValue(15);
    EXPECT_EQ(label(), "1.5s");
    EXPECT_NEAR(model(owner)->transitionDuration(), 1.0, 1e-6);
    mPage->deleteButton()->click();
    EXPECT_TRUE(model(owner)->hasTransition());
    mPage->updateParamToModel();
    EXPECT_EQ(slider()->maximum(), 99);
    EXPECT_EQ(redraws(), 0);
    EXPECT_EQ(column->currentPageIndex(), 13);
}

TEST_F(TransitionPage, DeleteRemovesTransitionAndBlockAndShowsTheLibrary) {
    TrackControllerItem* owner = clipAt(0.0, 4.0);
    clipAt(4.0, 3.0);
    pickTransition(owner, 1.5f);
    mPage->updateParamToModel();
    TrackControllerManager* timeline = TrackControllerManager::instance();
    mPage->deleteButton()->click();
    EXPECT_FALSE(model(owner)->hasTransition());
    EXPECT_FALSE(model(owner)->mediaTrack()->hasTransition());
    // With the transition the clip lasted 5.5 s; removing it takes the 1.5 s off again.
    EXPECT_NEAR(model(owner)->duration(), 4.0, 1e-3) << "the clip's own length again";
    EXPECT_EQ(timeline->transitionItemOf(owner), nullptr) << "the block is gone";
    EXPECT_EQ(timeline->currentTransition(), nullptr);
    EXPECT_EQ(mWindow->mainWidget()->resourceColumn()->currentPageIndex(), 15);
    EXPECT_EQ(redraws(), 1);

    // A second refresh finds nothing and leaves the controls.
    mPage->updateParamToModel();
    // Still the values of the refresh before the delete: half of the 3 s clip, and the 1.5 s
    // length.
    EXPECT_EQ(slider()->maximum(), 15);
    EXPECT_EQ(slider()->value(), 15);
    EXPECT_EQ(label(), "1.5s");
}
