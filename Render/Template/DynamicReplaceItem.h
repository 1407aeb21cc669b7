#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Render/Template/MediaReplaceAttr.h"
#include "Render/Template/TextReplaceAttr.h"

namespace KYVideoEngine::Core {

class RenderAVLayer;
class RenderComp;

// One replace element of a dynamic template's replace configuration with
// the layers it reaches: for each layer, the composition it was found in
// (the render context for keyed elements). Without targets it is invalid,
// with empty lists and default records.
struct DynamicReplaceItem {
    bool mValid = false;
    std::vector<RenderAVLayer*> mLayers;
    std::vector<RenderComp*> mComps;
    std::string mMainFile;
    std::string mFile;
    // 1 media, 2 text drawn into an image, 3 text properties.
    int32_t mType = 0;
    MediaReplaceAttr mMedia;
    TextReplaceAttr mText;
};

}  // namespace KYVideoEngine::Core
