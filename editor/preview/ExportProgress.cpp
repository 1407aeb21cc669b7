#include "editor/preview/ExportProgress.h"

#include <algorithm>

namespace KYZUVideoEngine::Cutbench {

namespace {

// The progress dialog closes itself when it reaches 100. The last frame's
// report can round to 100 while the movie's streams are still being
// finished, so only the finish report, which comes once the file is whole,
// may show it.
constexpr int kLastBeforeFinish = 99;

}  // namespace

bool ExportProgress::operator()(float percent, KYEdit::KYZUExportVideoState state) const {
    const bool cancelled = mCancelled->load();
    if (!cancelled && mReport) {
        int shown = static_cast<int>(percent);
        if (state != KYEdit::KYZUExportVideoStateFinish) shown = std::min(shown, kLastBeforeFinish);
        mReport(shown);
    }
    return cancelled;
}

}  // namespace KYZUVideoEngine::Cutbench
