// A host's editing thread adds, re-times, re-packages and removes filters
// of a media track (beside a generic effect it re-times) while its drawing
// thread draws: the new templates are built off the drawing thread and
// swapped in by it, and removed effects go at its next draw.
#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <thread>
#include <vector>

#include "Render/Edit/KYZUFilterEffect.h"
#include "Render/Edit/KYZUGenericEffect.h"
#include "tests/EditGL/EditTestProject.h"
#include "tests/support/EffectPackages.h"

using namespace KYEdit;
using kytest::EditTestProject;

TEST(FilterEffectThreads, EffectsAreEditedWhileFramesAreDrawn) {
    if (!kytest::GLTestEnvironment::context()) GTEST_SKIP() << "no GL context";
    EditTestProject project(32, 18);
    KYZUMediaTrack* track = project.fullFrame(project.manager().addGroupAtIndex(0), kytest::kBlue, 20.0);
    kytest::EffectPackages packages;
    std::vector<KYZUResource> looks;
    for (const char* colour : {"#FF0000", "#00FF00", "#FFFFFF"}) {
        kytest::PackageTemplate layout;
        layout.colour = colour;
        looks.emplace_back(KYZUResourceTypeFilter, packages.filter(layout));
    }
    // The track makes its managers on first use: here, before frames draw.
    KYZUGenericEffect* generic = track->addGenericEffect(0, 3.0, -1, nullptr);
    ASSERT_NE(generic, nullptr);
    ASSERT_NE(track->addFilterEffect(looks[0], 4.0, -1, nullptr), nullptr);
    project.drawAt(0.0);

    std::atomic<bool> done{false};
    std::atomic<int> rounds{0};
    std::thread host([&] {
        std::deque<std::string> filters;
        for (int round = 0; !done.load(); ++round) {
            const double start = static_cast<double>(round % 5);
            KYZU_ERROR_CODE error = KYZU_ERROR_NONE;
            if (KYZUFilterEffect* filter =
                    track->addFilterEffect(looks[round % 3], 4.0, round % 3 - 1, &error)) {
                filter->setStartTime(start);
                filter->setAlpha(0.2f * static_cast<float>(round % 6));
                filters.push_back(filter->uuid());
            }
            generic->setStartTime(start);
            generic->setDuration(1.0 + start);
            KYZUFilterEffect* first = filters.empty() ? nullptr : track->filterEffect(filters.front());
            if (first) {
                first->setResource(looks[(round + 1) % 3], &error);
                first->setDuration(1.0 + start);
                first->setFollowType(round % 4);
            }
            if (filters.size() > 3) {
                track->removeFilterEffect(filters.front());
                filters.pop_front();
            }
            rounds = round + 1;
            std::this_thread::yield();
        }
    });
    for (int frame = 0; frame < 300; ++frame) project.drawAt((frame % 150) * 0.04);
    done = true;
    host.join();
    project.drawAt(1.0);
    EXPECT_GT(rounds.load(), 0);
    EXPECT_LE(track->filterEffectCount(), 4u);
}
