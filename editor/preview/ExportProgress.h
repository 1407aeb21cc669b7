#pragma once

#include <atomic>
#include <functional>

#include "Render/Edit/KYZUExportVideoState.h"

namespace KYZUVideoEngine::Cutbench {

// The export's progress callback, which the engine calls on the render
// thread: while the export is not cancelled it reports the percentage,
// truncated to a whole number (99.9 shows 99), and it answers whether the
// user cancelled. The cancel flag belongs to the player and is set on the
// GUI thread.
class ExportProgress {
public:
    ExportProgress(const std::atomic<bool>& cancelled, std::function<void(int)> report)
        : mCancelled(&cancelled), mReport(std::move(report)) {}

    bool operator()(float percent, KYEdit::KYZUExportVideoState state) const;

private:
    const std::atomic<bool>* mCancelled;
    std::function<void(int)> mReport;
};

}  // namespace KYZUVideoEngine::Cutbench
