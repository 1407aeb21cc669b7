#pragma once

#include <cstdint>
#include <string>

#include "Render/Core/Color.h"

namespace KYVideoEngine::Core {

// Pending edits of a text source's style. Every field has one change bit and
// means something only while that bit is set; setters only ever set bits,
// clear() resets the whole record. A plain value, copied by value.
class TextChangeSet {
public:
    enum ChangeBit : uint32_t {
        ChangeText = 0x01,
        ChangeFont = 0x02,
        ChangeFillColor = 0x04,
        ChangeStrokeColor = 0x08,
        ChangeFontSize = 0x10,
        ChangeStrokeWidth = 0x20,
        ChangeStrokeOverFill = 0x40,
        ChangeAdapt = 0x80,
    };

    // A new set has transparent black colours, a cleared one invalid colours:
    // the two are not equal although neither has a bit set.
    TextChangeSet();

    // Line endings are normalised: CR LF, then every lone CR, become LF.
    void setText(const std::string& text);
    void setFont(const std::string& fontFile);
    void setFillColor(const Color& color);
    void setStrokeColor(const Color& color);
    void setFontSize(int size);
    void setStrokeWidth(float width);
    // True draws the stroke over the fill.
    void setStrokeOverFill(bool strokeOverFill);
    // -1 unset, 0 off, 1 on; a negative value is ignored when applied.
    void setAdapt(int adapt);

    bool hasText() const { return mChangeBits & ChangeText; }
    bool hasFont() const { return mChangeBits & ChangeFont; }
    bool hasFillColor() const { return mChangeBits & ChangeFillColor; }
    bool hasStrokeColor() const { return mChangeBits & ChangeStrokeColor; }
    bool hasFontSize() const { return mChangeBits & ChangeFontSize; }
    bool hasStrokeWidth() const { return mChangeBits & ChangeStrokeWidth; }
    bool hasStrokeOverFill() const { return mChangeBits & ChangeStrokeOverFill; }
    bool hasAdapt() const { return mChangeBits & ChangeAdapt; }

    std::string text() const { return mText; }
    std::string font() const { return mFont; }
    Color fillColor() const { return mFillColor; }
    Color strokeColor() const { return mStrokeColor; }
    float strokeWidth() const { return mStrokeWidth; }
    int fontSize() const { return mFontSize; }
    bool strokeOverFill() const { return mStrokeOverFill; }
    int adapt() const { return mAdapt; }
    uint32_t changeBits() const { return mChangeBits; }

    // Bits, texts, size, colours (Color equality), stroke width within 1e-6,
    // stroke order and adapt value all equal.
    bool operator==(const TextChangeSet& other) const;
    bool operator!=(const TextChangeSet& other) const { return !(*this == other); }

    void clear();

private:
    std::string mText;
    std::string mFont;
    Color mFillColor{0.0f, 0.0f, 0.0f, 0.0f};
    Color mStrokeColor{0.0f, 0.0f, 0.0f, 0.0f};
    float mStrokeWidth = 0.0f;
    bool mStrokeOverFill = false;
    int32_t mFontSize = 0;
    int32_t mAdapt = -1;
    uint32_t mChangeBits = 0;
};

}  // namespace KYVideoEngine::Core
