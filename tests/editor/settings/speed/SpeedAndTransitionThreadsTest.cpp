// Speed and transition-length changes made on their pages while the preview
// plays: the GUI thread moves the sliders while the preview's render thread
// draws frame after frame under the render mutex.
#include <gtest/gtest.h>

#include <QAbstractSlider>

#include "editor/helper/TrackContentType.h"
#include "editor/model/AssetTrackItemModel.h"
#include "editor/preview/GLVideoPlayer.h"
#include "editor/settings/AssetGeneralSpeedWidget.h"
#include "editor/settings/AssetSpeedSettingPanel.h"
#include "editor/settings/TransitionSettingPanel.h"
#include "editor/timeline/TrackTransitionItem.h"
#include "tests/editor/model/ClipPackages.h"
#include "tests/editor/model/ProjectModelFixture.h"
#include "tests/support/editor/PlayerHarness.h"
#include "tests/support/editor/StandInCalls.h"

using namespace KYZUVideoEngine::Cutbench;

namespace {

constexpr int kRounds = 40;

// Lays two touching clips in one row, 0 to 4 s and 4 to 7 s, with a transition attached to the
// first. The test changes the speed of the second and the transition length of the first.
class SpeedAndTransitionThreads : public kytest::ProjectModelFixture {
protected:
    void SetUp() override {
        ProjectModelFixture::SetUp();
        // A skip in the base class only returns from its own SetUp, so without this check the
        // lines below would run on an unprepared fixture.
        if (IsSkipped()) return;
        player(true);
        addContent(10.0);
        TrackControllerObject* row = addRow(TrackContentMedia);
        mOwner = clipAt(*row, 0.0, 4.0);
        mNext = clipAt(*row, 4.0, 3.0);
        TrackControllerManager* timeline = TrackControllerManager::instance();
        timeline->attachTransition(mOwner, mPackages.transition());
        modelOf(mOwner)->setTransitionDuration(1.0f);
    }

    TrackControllerItem* clipAt(TrackControllerObject& row, double start, double seconds) {
        // The row is given whole numbers at 25 to the second, so 4.0 s becomes 100 and the cast
        // drops any fraction. The model then receives the exact seconds.
        TrackControllerItem* clip = dropClip(row, fixture("clip_video_10s.mp4"), static_cast<int>(start * 25),
                                             static_cast<int>(seconds * 25));
        modelOf(clip)->setStartTime(start);
        modelOf(clip)->setDuration(seconds);
        return clip;
    }
    static AssetTrackItemModel* modelOf(TrackControllerItem* clip) {
        return dynamic_cast<AssetTrackItemModel*>(clip->itemModel());
    }

    kytest::ClipPackages mPackages;
    TrackControllerItem* mOwner = nullptr;
    TrackControllerItem* mNext = nullptr;
};

}  // namespace

TEST_F(SpeedAndTransitionThreads, SlidersMovedWhileThePreviewPlays) {
    AssetSpeedSettingPanel speedPage;
    TransitionSettingPanel transitionPage;
    TrackControllerManager* timeline = TrackControllerManager::instance();
    GLVideoPlayer& preview = *mPlayer;
    // Each write redraws the paused frame: the preview plays on, a frame
    // asked of the render thread as the write comes.
    kytest::StandInCalls::clear();
    for (int round = 0; round < kRounds; ++round) {
        ASSERT_TRUE(kytest::playOn(preview));
        // Selecting and updating the page come before the slider moves, so that the new value goes
        // to this clip.
        timeline->selectItem(mNext->uuid());
        speedPage.updateParamToModel();
        // Values run from 5 to 24 and differ between consecutive rounds; a Qt slider signals only
        // a value that changed.
        speedPage.generalSpeedPage()->speedSlider()->setValue(5 + round % 20);
        ASSERT_TRUE(kytest::playOn(preview));
        timeline->selectTransition(timeline->transitionItemOf(mOwner));
        transitionPage.updateParamToModel();
        transitionPage.durationSlider()->setValue(round % 6);
    }
    // Pausing and draining come first, so the draw count and the models are read after the queued
    // rendering is done.
    preview.pause();
    kytest::drainRenderThread(preview);
    EXPECT_GT(kytest::StandInCalls::count(QStringLiteral("GLVideoPlayerHandler::draw")), 0);
    // Round 39 is the last: 39 % 20 = 19 puts the speed slider on 24, a speed of 2.4, and 39 % 6 =
    // 3 gives a transition length of 0.3.
    EXPECT_FLOAT_EQ(modelOf(mNext)->speed(), (5 + (kRounds - 1) % 20) / 10.0f);
    EXPECT_NEAR(modelOf(mOwner)->transitionDuration(), ((kRounds - 1) % 6) / 10.0, 1e-6);
}
