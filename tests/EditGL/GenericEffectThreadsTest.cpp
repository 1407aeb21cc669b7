// A host's editing thread adds, copies, re-times, re-sets and removes a
// track's generic effects while its drawing thread draws: removed effects
// live until the next draw's tasks, values reach the render effects through
// their own locks, and nothing waits on the draw.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "Render/Edit/KYZUGenericEffect.h"
#include "tests/EditGL/EditTestProject.h"

using namespace KYEdit;
using kytest::EditTestProject;

TEST(GenericEffectThreads, TheListAndTheValuesChangeWhileFramesAreDrawn) {
    if (!kytest::GLTestEnvironment::context()) GTEST_SKIP() << "no GL context";
    EditTestProject project(32, 18);
    KYZUMediaTrack* track = project.fullFrame(project.manager().addGroupAtIndex(0), kytest::kRed, 20.0);
    ASSERT_NE(track, nullptr);
    // The track makes its manager on the first add; that happens before the
    // frames, as the host's first edit of a track does.
    ASSERT_NE(track->addGenericEffect(0, 20.0, -1, nullptr), nullptr);
    project.drawAt(0.0);

    std::atomic<bool> done{false};
    std::atomic<int> drawn{0};
    std::thread host([&] {
        const char* const floats[] = {"brightness", "similarity", "radius", "whiten", "similarity", "type"};
        for (int round = 0; !done.load(); ++round) {
            // One round of edits a frame: each new effect builds its programs
            // at its first draw.
            while (!done.load() && drawn.load() < round)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            const int kind = round % 6;
            KYZUGenericEffect* effect =
                track->addGenericEffect(kind, 1.0 + round % 3, round % 4 - 1, nullptr);
            if (!effect) continue;
            effect->setFloatAttribute(floats[kind], 0.1f * static_cast<float>(round % 5));
            if (kind == 4) effect->setAttribute("colors_str", KYZUVariant("#FF0000;#0000FF"));
            if (kind == 5) effect->setAttribute("path", KYZUVariant("/no/such/matte.png"));
            effect->setStartTime(0.1 * (round % 7));
            effect->setFollowType(round % 4);
            if (round % 5 == 0) track->addGenericEffectCopy(effect, 0, nullptr);
            std::vector<KYZUGenericEffect*> listed;
            track->genericEffects(listed);
            for (size_t i = 0; listed.size() - i > 6; ++i) track->removeGenericEffect(listed[i]->uuid());
        }
    });
    for (int frame = 0; frame < 300; ++frame) {
        project.drawAt((frame % 50) * 0.04);
        drawn = frame + 1;
    }
    done = true;
    host.join();
    project.drawAt(0.0);
    EXPECT_LE(track->genericEffectCount(), 7u);
}
