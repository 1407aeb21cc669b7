/*
 * Calls a progress object with percentages and states as an export would, and checks the numbers
 * it hands to its callback and its answer, which is false to go on and true once the shared flag
 * is set.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "editor/preview/ExportProgress.h"

using namespace KYZUVideoEngine::Cutbench;

TEST(ExportProgress, ReportsWholePercentsBelowTheFinishUntilCancelledAndThenAnswersTheCancel) {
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
                          // The last frame, its summed steps a little past the end.
                          {100.00001f, KYEdit::KYZUExportVideoStateProgress},
                          {100.0f, KYEdit::KYZUExportVideoStateFinish}};
    for (const Case& c : cases) EXPECT_FALSE(progress(c.percent, c.state)) << c.percent;
    // 40.5 loses its fraction; 99.9 and 100.00001 both come out as 99 because their state is still
    // progress.
    EXPECT_EQ(shown, std::vector<int>({0, 40, 99, 99, 100}))
        << "only the finish shows 100, which closes the dialog";

    // The object was built while the flag was false, so it has to look at the flag itself on a
    // call.
    cancelled.store(true);
    EXPECT_TRUE(progress(50.0f, KYEdit::KYZUExportVideoStateProgress));
    EXPECT_EQ(shown.size(), 5u) << "a cancelled export shows no more progress";
}
