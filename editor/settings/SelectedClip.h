#pragma once

#include <cmath>
#include <limits>

#include "editor/model/ProjectModel.h"
#include "editor/timeline/TrackControllerItem.h"
#include "editor/timeline/TrackControllerManager.h"

namespace KYZUVideoEngine::Cutbench {

// The model of the clip selected on the timeline when the clip is of the
// kind (a TrackContentType) and its model of the class; null otherwise.
// Setting pages look the clip up at the start of every handler and refresh
// and keep no pointer to it between calls. GUI thread.
template <class Model>
Model* selectedClipModel(int kind) {
    TrackControllerManager* timeline = TrackControllerManager::instance();
    TrackControllerItem* item = timeline ? timeline->currentItem() : nullptr;
    if (!item || item->contentType() != kind) return nullptr;
    return dynamic_cast<Model*>(item->itemModel());
}

// A value truncated toward zero and held to the int range; a value that is
// not finite gives 0.
inline int truncatedToInt(double value) {
    if (!std::isfinite(value)) return 0;
    constexpr double kLow = std::numeric_limits<int>::min();
    constexpr double kHigh = std::numeric_limits<int>::max();
    if (value <= kLow) return std::numeric_limits<int>::min();
    if (value >= kHigh) return std::numeric_limits<int>::max();
    return static_cast<int>(value);
}

}  // namespace KYZUVideoEngine::Cutbench
