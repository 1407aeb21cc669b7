#pragma once

#include <rapidjson/fwd.h>

#include <cstdint>

#include "Render/Core/Affine.h"
#include "Render/Core/Vec2.h"
#include "Render/Media/ZuReplaceableAssetInfo.h"

namespace KYVideoEngine::Core {

// Where and how replacing media sits in its slot and how it plays: the
// "attr" object of a media entry or replace element. A plain value.
struct MediaReplaceAttr {
    // "adapt_type": how the media is fitted to the slot.
    enum AdaptType : int32_t {
        kAdaptNone = 0,
        kAdaptCover = 1,
        kAdaptContain = 2,
        kAdaptStretch = 3,
        kAdaptMatrix = 4,
    };

    // "position" or "position_ali": its first two numbers.
    Vec2 mPosition;
    // "size": its first two integers.
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    int32_t mAdaptType = kAdaptNone;
    // "transform": exactly six numbers a, c, tx, b, d, ty.
    Affine mTransform;
    // Loop, volume and clip range; the path stays empty.
    ZuReplaceableAssetInfo mAssetInfo;
    bool mHasPosition = false;
    bool mHasSize = false;

    MediaReplaceAttr() = default;
    // The defaults, then the members of the object in document order; a
    // member of the wrong type, and a value that is no object, change nothing.
    explicit MediaReplaceAttr(const rapidjson::Value& attr);
};

}  // namespace KYVideoEngine::Core
