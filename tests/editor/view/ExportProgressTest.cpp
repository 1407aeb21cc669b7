/*
 * Feeds an ExportProgress a run of percentages and checks both results: the whole number handed to
 * the display callback and the returned answer, which turns true once the shared cancel flag is
 * set.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "editor/view/ExportProgress.h"

using namespace KYZUVideoEngine::Cutbench;

TEST(ExportProgress, ReportsWholePercentsUntilCancelledAndThenAnswersTheCancel) {
    std::atomic<bool> cancelled{false};
    std::vector<int> shown;
    const ExportProgress progress(cancelled, [&shown](int percent) { shown.push_back(percent); });
    struct Case {
        float percent;
        KYEdit::KYZUExportVideoState state;
    };
    const Case cases[] = {{0.0f, KYEdit::KYZUExportVideoStateStart},
                          {40.5f, KYEdit::KYZUExportVideoStateProgress},
                          {99.9f, KYEdit::KYZUExportVideoStateProgress},
                          {100.0f, KYEdit::KYZUExportVideoStateFinish}};
    for (const Case& c : cases) EXPECT_FALSE(progress(c.percent, c.state)) << c.percent;
    // Fractions are cut off, not rounded: 40.5 shows as 40 and 99.9 as 99, so here 100 comes from
    // the finishing call alone.
    EXPECT_EQ(shown, std::vector<int>({0, 40, 99, 100}));

    // The flag changes after progress was built, so the next check passes only if a call reads the
    // shared flag anew.
    cancelled.store(true);
    EXPECT_TRUE(progress(50.0f, KYEdit::KYZUExportVideoStateProgress));
    EXPECT_EQ(shown.size(), 4u) << "a cancelled export shows no more progress";
}
