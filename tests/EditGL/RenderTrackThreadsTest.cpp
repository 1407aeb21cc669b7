// A host's editing thread sets a media track's placement, keyframes, crop
// and mask while its drawing thread draws: every value reaches a frame
// whole, and nothing waits on the draw.
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <thread>

#include "Render/Edit/KYZUShape.h"
#include "Render/Edit/tracks/KYRenderTrackImpl.h"
#include "tests/EditGL/EditTestProject.h"

using namespace KYEdit;
using kytest::EditTestProject;

// A second thread sets the properties of one track in a loop while the test's own thread draws
// sixty frames, with no lock in the test between them. The values follow the round number, and the
// removals, crop and mask have different periods, so the calls meet in changing combinations. An
// atomic flag raised after the last frame ends the loop. One more draw and a validity check follow
// once the host has joined.
TEST(RenderTrackThreads, PropertySettersRunWhileFramesAreDrawn) {
    if (!kytest::GLTestEnvironment::context()) GTEST_SKIP() << "no GL context";
    EditTestProject project(32, 18);
    KYZUMediaTrack* track = project.fullFrame(project.manager().addGroupAtIndex(0), kytest::kRed, 10.0);
    project.drawAt(0.0);
    std::atomic<bool> done{false};
    std::thread host([&] {
        const auto linear = static_cast<KYZUProgressInterpolatorType>(1);
        KYZUShape shape;
        shape.rect(0.0f, 0.0f, 16.0f, 18.0f);
        for (int round = 0; !done.load(); ++round) {
            const float f = static_cast<float>(round % 10);
            track->setOpacity(0.5f + f * 0.05f);
            track->setPosition(16.0f + f, 9.0f);
            track->setScale(1.0f + f * 0.1f, 1.0f);
            track->setRotation(f);
            track->setHorizontalFlip(round % 2 == 0);
            track->setEnabled(true);
            track->addKeyframe(KYRenderTrackImpl::kPropertyRotation, 100 * (round % 5), KYZUVariant(f),
                               linear);
            // In round 13 the block below runs as well, so setKeyframes is also given an empty
            // map.
            if (round % 7 == 6) track->removeAllKeyframes(KYRenderTrackImpl::kPropertyRotation);
            if (round % 5 == 3) {
                // The whole set given back under its stored keys, turned about.
                std::map<int64_t, KYZUKeyFrameData> frames =
                    track->keyframes(KYRenderTrackImpl::kPropertyRotation);
                // The keys added run from 0 to 400, so 400 - key stays in that range: 100 becomes
                // 300.
                std::map<int64_t, KYZUKeyFrameData> turned;
                for (const auto& [key, frame] : frames) turned.emplace(400 - key, frame);
                track->setKeyframes(KYRenderTrackImpl::kPropertyRotation, turned);
            }
            track->setCrop(round % 3 == 0 ? 16 : 0, round % 3 == 0 ? 16 : 0,
                           KYZUAffine{1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f});
            if (round % 4 == 0) {
                track->setMaskShape(shape);
            } else if (round % 4 == 2) {
                track->removeMask();
            }
            // A mask set in round 0 is removed in round 2, so the mask calls also run while the
            // track has none.
            track->setMaskAffine(KYZUAffine{1.0f, 0.0f, 0.0f, 1.0f, f, 0.0f});
            track->setMaskInverse(round % 2 == 1);
            std::this_thread::yield();
        }
    });
    for (int frame = 0; frame < 60; ++frame) project.drawAt(frame * 0.04);
    // Must come before the join: the host's loop ends only on this flag.
    done = true;
    host.join();
    project.drawAt(1.0);
    EXPECT_TRUE(track->isValid());
}
