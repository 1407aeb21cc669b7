// A host changes a text track's bubble and text animations from its editing
// thread while the drawing thread draws: nothing the frame uses is freed or
// written under it.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "Render/Edit/KYZUTextAnimationEffect.h"
#include "Render/Edit/tracks/KYTextTrackImpl.h"
#include "tests/EditGL/EditTestProject.h"
#include "tests/support/TextPackageFolders.h"

using namespace KYEdit;

// An editor thread adds, changes and removes bubbles and text animations on one track while the
// test's own thread draws 300 frames. Little is asserted: the point is that both threads run to
// the end, with one last draw after the join and a bound on the animations left.
TEST(TextBubbleThreads, BubblesAndTextAnimationsChangeWhileFramesDraw) {
    if (!kytest::GLTestEnvironment::context()) GTEST_SKIP() << "no GL context";
    kytest::TempDir dir;
    const KYZUResource bubble(KYZUResourceTypeTextBubble, kytest::textBubblePackage(dir, "cloud"));
    const KYZUResource rise(KYZUResourceTypeTextAnimation, kytest::textAnimationPackage(dir, "rise"));
    const KYZUResource fall(KYZUResourceTypeTextAnimation, kytest::textAnimationPackage(dir, "fall", 20));

    kytest::EditTestProject project(160, 90);
    KYZUTrackGroup* group = project.manager().addGroupAtIndex(0);
    KYZUTextTrack* track = project.manager().createTextTrack(12.0, nullptr);
    ASSERT_NE(track, nullptr);
    track->setContent("Threads");
    group->addTrackById(track->uuid(), track->startTime());

    std::atomic<bool> drawing{true};
    std::thread editor([&] {
        // The round number picks the mix: even rounds set the bubble and odd ones remove it, every
        // third round adds the fall package, and durations run from 1 to 4 s.
        for (int round = 0; drawing.load(); ++round) {
            if (round % 2 == 0)
                track->setBubble(bubble, nullptr);
            else
                track->removeBubble();
            KYZUTextAnimationEffect* added =
                track->addTextAnimation(round % 3 ? rise : fall, 1.0 + round % 4, -1, nullptr);
            if (added) {
                added->setStartTime(0.1 * (round % 20));
                added->setExtendType(round % 4);
                // Gives the effect a second package right after the first, often before a draw has
                // taken it.
                if (round % 5 == 0) added->setResource(fall, nullptr);
            }
            const std::vector<KYZUTextAnimationEffect*> held = track->textAnimations();
            // Only this thread removes effects, so the front one is still there. Each round adds
            // at most one, so at most three remain after it.
            if (held.size() > 3) track->removeTextAnimation(held.front()->uuid());
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    for (int frame = 0; frame < 300; ++frame) project.drawAt((frame % 100) * 0.04);
    // Must come before the join, or the editor's loop would not end. The join in turn must come
    // before the locals the lambda captured by reference go away.
    drawing = false;
    editor.join();
    project.drawAt(0.0);
    EXPECT_LE(track->textAnimationCount(), 4u);
}
