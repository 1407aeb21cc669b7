#pragma once

#include <vector>

#include "Render/Media/ZuReplaceableAssetInfo.h"

namespace KYVideoEngine::Core {

class RenderAVLayer;
class RenderComp;

// One user medium placed by a dynamic template: the medium, the
// compositions that show it and, index for index, the layer inside each.
struct DynamicConstructResult {
    ZuReplaceableAssetInfo mAsset;
    std::vector<RenderComp*> mComps;
    std::vector<RenderAVLayer*> mLayers;
};

}  // namespace KYVideoEngine::Core
