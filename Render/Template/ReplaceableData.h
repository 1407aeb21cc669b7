#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace KYVideoEngine::Core {

class RenderAVLayer;
class RenderComp;

// The members of one "replaces" element of a dynamic template as the
// template replacer reads them. A plain value.
struct ReplaceItem {
    std::string mDKey;
    std::string mDKeyPrefix;
    int32_t mType = 0;
    std::string mText;
    std::string mFill;
    std::string mStroke;
    std::string mFontFile;
    std::string mFile;
};

// One "replaces" element of a dynamic template and the layers it reaches.
struct ReplaceableData {
    // At least one layer was matched.
    bool mFound = false;
    // Not owned; index for index with mComps, the composition each layer was
    // searched in.
    std::vector<RenderAVLayer*> mLayers;
    std::vector<RenderComp*> mComps;
    // The element as compact JSON; what applyReplaceables reads again.
    std::string mEntryJson;
    // The entry's "main_file"; empty for elements matched by "d_key".
    std::string mMainFile;
    ReplaceItem mItem;
};

}  // namespace KYVideoEngine::Core
