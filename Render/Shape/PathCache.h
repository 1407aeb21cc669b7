#pragma once

#include <cstdint>

namespace KYVideoEngine::Core {

// One flattened path: its run of points in the flattener's point array and
// its vertex runs in the vertex buffer, as offsets from the start of the
// owning cache's block.
struct PathCache {
    PathCache() = default;
    explicit PathCache(int32_t firstPoint) : first(firstPoint) {}

    int32_t first = 0;
    int32_t count = 0;
    bool closed = false;
    int32_t bevelCount = 0;
    int32_t fillOffset = 0;
    int32_t fillCount = 0;
    int32_t strokeOffset = 0;
    int32_t strokeCount = 0;
    int32_t winding = 1;  // 1 normal, 2 hole
    bool convex = false;
};

}  // namespace KYVideoEngine::Core
