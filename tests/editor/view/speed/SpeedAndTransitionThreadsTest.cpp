// Speed and transition-length changes made on their pages while the preview
// plays: the GUI thread moves the sliders, a drawing thread renders frame
// after frame under the render mutex, as the preview's render thread does.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include <QAbstractSlider>

#include "Render/Edit/KYZUEditManager.h"
#include "Render/GL/HiddenGLContext.h"
#include "editor/model/AssetTrackItemModel.h"
#include "editor/model/EditManagerLock.h"
#include "editor/model/TrackContentType.h"
#include "editor/view/AssetGeneralSpeedWidget.h"
#include "editor/view/AssetSpeedSettingPanel.h"
#include "editor/view/GLVideoPlayer.h"
#include "editor/view/TrackTransitionItem.h"
#include "editor/view/TransitionSettingPanel.h"
#include "tests/editor/model/ClipPackages.h"
#include "tests/editor/model/ProjectModelFixture.h"
#include "tests/support/GLTestEnvironment.h"

using namespace KYZUVideoEngine::Cutbench;

namespace {

// Forty rounds make the last index 39, which the closing speed and duration checks compute from.
constexpr int kRounds = 40;

class SpeedAndTransitionThreads : public kytest::ProjectModelFixture {
protected:
    void SetUp() override {
        ProjectModelFixture::SetUp();
        // A skip raised in the base SetUp returns only from that function, so it is tested again
        // here before the model is touched.
        if (IsSkipped()) return;
        // The pages' redraws seek only: the drawing thread holds the context.
        QObject::disconnect(&player(true), &GLVideoPlayer::renderRequested, nullptr, nullptr);
        addContent(10.0);
        TrackControllerObject* row = addRow(TrackContentMedia);
        mOwner = clipAt(*row, 0.0, 4.0);
        // The second clip starts where the first ends, at 4 s, so the transition attached to the
        // first has a neighbour to lead into.
        mNext = clipAt(*row, 4.0, 3.0);
        TrackControllerManager* timeline = model().trackControllerManager();
        timeline->attachTransition(mOwner, mPackages.transition());
        modelOf(mOwner)->setTransitionDuration(1.0f);
    }

    TrackControllerItem* clipAt(TrackControllerObject& row, double start, double seconds) {
        // The drop takes whole frames at 25 per second, so 4.0 s becomes 100; the exact seconds
        // are set on the model afterwards.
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
    TrackControllerManager* timeline = model().trackControllerManager();
    KYVideoEngine::Core::HiddenGLContext* context = kytest::GLTestEnvironment::context();
    // The context moves to the drawing thread for the run and back after.
    ASSERT_TRUE(context->doneCurrent());
    std::atomic<bool> done{false};
    std::atomic<int> frames{0};
    std::thread drawing([&] {
        context->makeCurrent();
        while (!done.load()) {
            // Taken anew for each frame and released at the end of the pass, which gives the GUI
            // thread its turns between frames.
            EditManagerLock lock;
            if (KYEdit::KYZUEditManager* engine = lock.editManager()) {
                engine->setCurrentFrame(frames.load() % 200);
                engine->draw();
                frames.fetch_add(1);
            }
        }
        context->doneCurrent();
    });
    while (frames.load() == 0) std::this_thread::yield();
    for (int round = 0; round < kRounds; ++round) {
        // The selection comes first, then the page's refresh, then the slider, so that the move
        // lands on the clip just selected.
        timeline->selectItem(mNext->uuid());
        speedPage.updateParamToModel();
        // Slider steps are tenths: 5 to 24 stands for speeds 0.5 to 2.4.
        speedPage.generalSpeedPage()->speedSlider()->setValue(5 + round % 20);
        timeline->selectTransition(timeline->transitionItemOf(mOwner));
        transitionPage.updateParamToModel();
        transitionPage.durationSlider()->setValue(round % 6);
    }
    done.store(true);
    // The join must follow the flag, or the loop never ends, and precede makeCurrent, because the
    // thread gives up the context as its last act.
    drawing.join();
    ASSERT_TRUE(context->makeCurrent());
    EXPECT_GT(frames.load(), 0);
    // Round 39 leaves the slider at 5 + 19 = 24, a speed of 2.4; the transition ends at 39 % 6 =
    // 3, or 0.3 s.
    EXPECT_FLOAT_EQ(modelOf(mNext)->speed(), (5 + (kRounds - 1) % 20) / 10.0f);
    EXPECT_NEAR(modelOf(mOwner)->transitionDuration(), ((kRounds - 1) % 6) / 10.0, 1e-6);
}
