#pragma once

#include <cstdint>

namespace KYZUVideoEngine::Cutbench {

// The summary of one pixel column of the live input level: its largest and
// smallest sample, and whether the last new extreme met while scanning the
// column was the largest (the trace then leaves the column at its top).
struct ScaleSamplePoint {
    int16_t max = 0;
    int16_t min = 0;
    bool maxLast = false;
};

}  // namespace KYZUVideoEngine::Cutbench
