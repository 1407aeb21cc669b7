/*
 * Stores each edit as a value plus a bit, so an edit that happens to equal a default still counts
 * as an edit. Setters overwrite without comparing, which means setting the same value twice keeps
 * its bit set. Comparison covers the bits as well as the values, and clear() drops both together.
 */
#include "Render/text/TextChangeSet.h"

#include "Render/Core/MathUtils.h"
#include "Render/Core/StringUtils.h"

namespace KYVideoEngine::Core {

TextChangeSet::TextChangeSet() = default;

void TextChangeSet::setText(const std::string& text) {
    mText = normalizeLineEndings(text);
    mChangeBits |= ChangeText;
}

void TextChangeSet::setFont(const std::string& fontFile) {
    mFont = fontFile;
    mChangeBits |= ChangeFont;
}

void TextChangeSet::setFillColor(const Color& color) {
    mFillColor = color;
    mChangeBits |= ChangeFillColor;
}

void TextChangeSet::setStrokeColor(const Color& color) {
    mStrokeColor = color;
    mChangeBits |= ChangeStrokeColor;
}

void TextChangeSet::setFontSize(int size) {
    mFontSize = size;
    mChangeBits |= ChangeFontSize;
}

void TextChangeSet::setStrokeWidth(float width) {
    mStrokeWidth = width;
    mChangeBits |= ChangeStrokeWidth;
}

void TextChangeSet::setStrokeOverFill(bool strokeOverFill) {
    mStrokeOverFill = strokeOverFill;
    mChangeBits |= ChangeStrokeOverFill;
}

void TextChangeSet::setAdapt(int adapt) {
    mAdapt = adapt;
    mChangeBits |= ChangeAdapt;
}

bool TextChangeSet::operator==(const TextChangeSet& other) const {
    // Fields without a bit are compared too, so two sets with equal bits can still differ through
    // leftover values.
    return mChangeBits == other.mChangeBits && mText == other.mText && mFontSize == other.mFontSize &&
           mFont == other.mFont && mFillColor == other.mFillColor && mStrokeColor == other.mStrokeColor &&
           fuzzyEqual(mStrokeWidth, other.mStrokeWidth) && mStrokeOverFill == other.mStrokeOverFill &&
           mAdapt == other.mAdapt;
}

void TextChangeSet::clear() {
    mText.clear();
    mFont.clear();
    mFillColor.setInvalid();
    mStrokeColor.setInvalid();
    mStrokeWidth = 0.0f;
    mStrokeOverFill = false;
    mFontSize = 0;
    // 0 would be a real setting here (off), so the unset value is -1.
    mAdapt = -1;
    mChangeBits = 0;
}

}  // namespace KYVideoEngine::Core
