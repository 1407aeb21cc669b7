#pragma once

#include <limits>

namespace KYEdit {

// Where a composite's timeline lies on the project timeline, for its sound:
// the project time of its time 0 (origin), the span in which it is heard
// (begin to end, project seconds), its speed relative to the project, and
// whether the track that shows it is enabled.
struct KYCompositePlacement {
    double origin = 0.0;
    double begin = 0.0;
    double end = std::numeric_limits<double>::max();
    float speed = 1.0f;
    bool enabled = true;

    // Times within 1e-6, speeds by the engine's float comparison, flags equal.
    bool operator==(const KYCompositePlacement& other) const;
    bool operator!=(const KYCompositePlacement& other) const { return !(*this == other); }
};

}  // namespace KYEdit
