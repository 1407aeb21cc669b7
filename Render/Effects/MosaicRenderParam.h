#pragma once

#include <cstdint>

namespace KYVideoEngine::Core {

// The key of a mosaic program (SuperMosaic): the block shape picks the grid
// functions and the block call of the program's main, the transition type
// the transition call of its dissolve, and the feathered switch which
// version of the transition functions is composed.
struct MosaicRenderParam {
    // 1 square blocks; any other value with the bit of 2 set, triangles;
    // any other value, no blocks.
    int32_t mShapeType = 1;
    // 1 linear, 2 radial in, 3 radial out, any other value none.
    int32_t mTransitionType = 1;
    bool mFeathered = false;

    bool operator==(const MosaicRenderParam& other) const {
        return mShapeType == other.mShapeType && mTransitionType == other.mTransitionType &&
               mFeathered == other.mFeathered;
    }
    bool operator!=(const MosaicRenderParam& other) const { return !(*this == other); }
};

}  // namespace KYVideoEngine::Core
