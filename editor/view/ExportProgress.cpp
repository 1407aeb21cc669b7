/*
 * Reports progress in whole percent, 41.9 as 41, until the cancel flag is set; from then on it
 * reports nothing and returns true.
 */
#include "editor/view/ExportProgress.h"

namespace KYZUVideoEngine::Cutbench {

bool ExportProgress::operator()(float percent, KYEdit::KYZUExportVideoState /*state*/) const {
    // Read once, so the report and the returned answer agree within a call.
    const bool cancelled = mCancelled->load();
    if (!cancelled && mReport) mReport(static_cast<int>(percent));
    return cancelled;
}

}  // namespace KYZUVideoEngine::Cutbench
