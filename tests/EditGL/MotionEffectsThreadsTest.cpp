// A host adds, re-times, re-packages and removes a media track's animations
// and video effects from its editing thread while the drawing thread draws.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "Render/Edit/KYZUAnimationEffect.h"
#include "Render/Edit/KYZUMediaTrack.h"
#include "Render/Edit/KYZUVideoEffect.h"
#include "tests/EditGL/EditTestProject.h"
#include "tests/support/AnimationPackages.h"

using namespace KYEdit;

// Most of the test is that it runs to its end: the two threads meet on one track without a lock of
// their own. The count at the end is the one value checked.
TEST(MotionEffectsThreads, AnimationsAndVideoEffectsChangeWhileFramesDraw) {
    if (!kytest::GLTestEnvironment::context()) GTEST_SKIP() << "no GL context";
    kytest::TempDir dir;
    kytest::MotionPackage overlay;
    overlay.overlayColour = "#FF00FF00";
    const KYZUResource animation(KYZUResourceTypeAnimation,
                                 kytest::motionPackage(dir, "a", kytest::kAnimationModType, overlay));
    const KYZUResource video(KYZUResourceTypeVideoEffect,
                             kytest::motionPackage(dir, "v", kytest::kVideoEffectModType, overlay));
    kytest::EditTestProject project(64, 36);
    KYZUTrackGroup* group = project.manager().addGroupAtIndex(0);
    KYZUMediaTrack* track = project.fullFrame(group, kytest::Rgba{255, 0, 0, 255}, 8.0);
    ASSERT_NE(track, nullptr);

    // The one flag both threads share, hence atomic.
    std::atomic<bool> drawing{true};
    std::thread editor([&] {
        for (int round = 0; drawing.load(); ++round) {
            // The remainders vary the work: durations of 1 to 3 s, starts from 0 to 1.8 s and
            // video effects put in at index 0 or 1.
            KYZUAnimationEffect* moved = track->addAnimationEffect(animation, 1.0 + round % 3, -1, nullptr);
            KYZUVideoEffect* processed = track->addVideoEffect(video, 2.0, round % 2, nullptr);
            if (moved) moved->setStartTime(0.2 * (round % 10));
            if (processed) {
                processed->setExtendType(round % 4);
                if (round % 3 == 0) processed->setResource(video, nullptr);
            }
            std::vector<KYZUAnimationEffect*> animations;
            track->animationEffects(animations);
            // A third effect is taken out in the round that added it, so the lists stay short and
            // the peak is 3, the bound checked below.
            if (animations.size() > 2) track->removeAnimationEffect(animations.front()->uuid());
            std::vector<KYZUVideoEffect*> videos;
            track->videoEffects(videos);
            if (videos.size() > 2) track->removeVideoEffect(videos.back()->uuid());
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    // Three passes over 0 to 4.95 s, within the 8 s track.
    for (int frame = 0; frame < 300; ++frame) project.drawAt((frame % 100) * 0.05);
    // Has to come before join(), since the editor loops until it reads false.
    drawing = false;
    editor.join();
    project.drawAt(0.0);
    EXPECT_LE(track->animationEffectCount(), 3u);
}
