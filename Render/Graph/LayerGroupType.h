#pragma once

#include <cstdint>

namespace KYVideoEngine::Core {

// The six bands of a composition's layer list, drawn in ascending order, so
// that layers of different origin keep their band whatever is added later.
// NoGroup (0) names no group: the adding operations then do nothing.
enum class LayerGroupType : int32_t {
    NoGroup = 0,
    Lowest = 1,
    // The live camera picture of the camera template and what it stacks on it.
    CameraFeed = 2,
    // A composition's own content: loaded, copied and template layers, tracks.
    Content = 3,
    Filter = 4,
    Sticker = 5,
    // Media layers the root adds above everything.
    Overlay = 6,
};

inline constexpr bool isLayerGroup(LayerGroupType group) {
    return group >= LayerGroupType::Lowest && group <= LayerGroupType::Overlay;
}

}  // namespace KYVideoEngine::Core
