#pragma once

#include <rapidjson/fwd.h>

#include <cstdint>

#include "Render/Core/Vec2.h"

namespace KYVideoEngine::Core {

// The "attr" object of a media element of a source configuration. Its adapt
// types are the template replacer's own: 0 (and unknown values) fill the box
// and crop, 1 fits inside it, 2 stretches to it.
struct SourceMediaAttr {
    static constexpr int32_t kAdaptFill = 0;
    static constexpr int32_t kAdaptFit = 1;
    static constexpr int32_t kAdaptStretch = 2;

    Vec2 mPosition;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    int32_t mAdaptType = kAdaptFill;
    bool mHasPosition = false;
    bool mHasSize = false;

    SourceMediaAttr() = default;
    // "position_ali", "size" and "adapt_type"; values of another type, and a
    // value that is no object, change nothing.
    explicit SourceMediaAttr(const rapidjson::Value& attr);
};

}  // namespace KYVideoEngine::Core
