// A host's editing thread sets and removes a clip's transition and its
// track animations while the drawing thread draws frames across them: each
// new package reaches a frame whole, and what it replaces goes on the
// drawing thread.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "Render/Edit/KYZUTrackAnimationEffect.h"
#include "tests/EditGL/EditTestProject.h"
#include "tests/support/MotionPackages.h"
#include "tests/support/TempDir.h"

using namespace KYEdit;
using kytest::EditTestProject;

// One clip's track is shared by two threads. The host thread runs a four-step cycle of setting,
// retiming, removing and pausing on the transition, and adds a track animation each round, while
// this thread draws 300 frames. Nothing is compared while both run. The test rests on the frames
// finishing and on the transition working once the host has been joined.
TEST(TransitionThreads, PackagesChangeWhileFramesAreDrawn) {
    if (!kytest::GLTestEnvironment::context()) GTEST_SKIP() << "no GL context";
    kytest::TempDir dir;
    kytest::TransitionPackage small;
    small.width = 32;
    small.height = 18;
    const KYZUResource transition(KYZUResourceTypeTransition, kytest::writePackage(dir, "t", small));
    kytest::TrackAnimationPackage motion;
    motion.samples = kytest::linearSamples(50, 1.0f, 0.0f, 0.0f, 90.0f);
    const KYZUResource trackAnimation(KYZUResourceTypeTrackAnimation, kytest::writePackage(dir, "m", motion));

    EditTestProject project(32, 18);
    KYZUTrackGroup* group = project.manager().addGroupAtIndex(0);
    KYZUMediaTrack* outgoing = project.fullFrame(group, kytest::kRed, 4.0);
    project.fullFrame(group, kytest::kBlue, 4.0);
    ASSERT_TRUE(outgoing->setTransition(transition, 2.0, nullptr));
    group->arrangeTracks(true);
    // The track makes its list of track animations once, before the threads.
    KYZUTrackAnimationEffect* first = outgoing->addTrackAnimationEffect(trackAnimation, 1.0, -1, nullptr);
    ASSERT_NE(first, nullptr);
    project.drawAt(2.5);

    std::atomic<bool> done{false};
    std::thread host([&] {
        std::vector<std::string> added;
        for (int round = 0; !done.load(); ++round) {
            switch (round % 4) {
                case 0:
                    outgoing->setTransition(transition, 2.0, nullptr);
                    break;
                case 1:
                    // The duration steps through 1.0, 1.5 and 2.0 s: round 1 gives 1.5, round 5
                    // gives 2.0 and round 9 gives 1.0.
                    outgoing->setTransitionDuration(1.0 + (round % 3) * 0.5);
                    break;
                case 2:
                    // Removal happens in every second cycle, at rounds 2, 10, 18; round 6 leaves
                    // the transition in place. Frames therefore meet both a replaced transition
                    // and one set again after a removal.
                    if (round % 8 == 2) outgoing->removeTransition();
                    break;
                default:
                    break;
            }
            if (KYZUTrackAnimationEffect* made =
                    outgoing->addTrackAnimationEffect(trackAnimation, 1.0, -1, nullptr)) {
                made->setStartTime(0.5 * (round % 6));
                added.push_back(made->uuid());
            }
            // At most three of the host's animations outlive a round. The one added before the
            // threads is not in this list, so the track's animations never run out.
            if (added.size() > 3) {
                outgoing->removeTrackAnimationEffect(added.front());
                added.erase(added.begin());
            }
            std::this_thread::yield();
        }
    });
    // Five sweeps from 1.5 to 3.86 s, each entering the overlap that begins at 2 s.
    for (int frame = 0; frame < 300; ++frame) project.drawAt(1.5 + (frame % 60) * 0.04);
    // Must come before the join, since the host's loop ends on this flag alone.
    done = true;
    host.join();
    // The host may have stopped just after a removal, so the transition is set again before it is
    // checked.
    ASSERT_TRUE(outgoing->setTransition(transition, 2.0, nullptr));
    project.drawAt(3.0);
    EXPECT_TRUE(outgoing->hasTransition());
}
