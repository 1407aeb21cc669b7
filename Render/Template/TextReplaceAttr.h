#pragma once

#include <rapidjson/fwd.h>

#include <cstdint>
#include <string>

#include "Render/Core/Color.h"
#include "Render/Core/Vec2.h"

namespace KYVideoEngine::Core {

// The text and style that a text slot takes: the "attr" or "power_text"
// object of a text entry or replace element. A plain value; each has-flag
// says the member was given, so that only given values are applied.
struct TextReplaceAttr {
    std::string mText;
    // Shrink the text to fit its box.
    bool mAdapt = false;
    // Colour text as Color reads it; invalid (all -1) when not given. Text
    // that Color can't read gives opaque white, which counts as given.
    Color mFill{-1.0f, -1.0f, -1.0f, -1.0f};
    Color mStroke{-1.0f, -1.0f, -1.0f, -1.0f};
    float mStrokeWidth = 0.0f;
    // Font size in points, truncated; used only above 0.
    int32_t mSize = -1;
    bool mStrokeOverFill = false;
    // Used when not empty; a font file wins over a family.
    std::string mFontFamily;
    std::string mFontFile;
    // "position" or "position_ali": its first two numbers.
    Vec2 mPosition;
    bool mHasText = false;
    bool mHasAdapt = false;
    bool mHasStrokeWidth = false;
    bool mHasStrokeOverFill = false;
    bool mHasPosition = false;

    TextReplaceAttr() = default;
    // The defaults, then the members of the object in document order; a
    // member of the wrong type, and a value that is no object, change nothing.
    explicit TextReplaceAttr(const rapidjson::Value& attr);

    bool hasFill() const { return !mFill.isInvalid(); }
    bool hasStroke() const { return !mStroke.isInvalid(); }
    bool hasSize() const { return mSize > 0; }
};

}  // namespace KYVideoEngine::Core
