#pragma once

#include <vector>

namespace KYZUVideoEngine::Cutbench {
class ProjectModel;
}

namespace kytest {

// The left channel of the mix the preview plays, from the timeline time
// from on, for the seconds: what its audio thread reads every 50 ms, under
// the engine lock, into an output that takes it at a device's pace.
std::vector<float> previewMix(KYZUVideoEngine::Cutbench::ProjectModel& model, double seconds,
                              double from = 0.0);

}  // namespace kytest
