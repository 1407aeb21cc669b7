#pragma once

#include <rapidjson/fwd.h>

#include <cstdint>
#include <string>

#include "Render/Core/Color.h"
#include "Render/Core/Vec2.h"

namespace KYVideoEngine::Core {

// The "power_text" object of a text element of a source configuration.
struct SourceTextAttr {
    Vec2 mPosition;
    // Invalid (all -1) when not given.
    Color mFill{-1.0f, -1.0f, -1.0f, -1.0f};
    // Applied from 0 on.
    int32_t mSize = -1;
    std::string mFontFamily;
    std::string mText;
    bool mAdapt = false;
    bool mHasPosition = false;
    bool mHasText = false;
    bool mHasAdapt = false;

    SourceTextAttr() = default;
    // "text", "adapt", "fill", "size", "font_family" and "position_ali";
    // values of another type, and a value that is no object, change nothing.
    explicit SourceTextAttr(const rapidjson::Value& powerText);
};

}  // namespace KYVideoEngine::Core
