// Character extraction, line layout and line alignment of TextBuilder.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#include "Render/Core/MathUtils.h"
#include "Render/log/corelog.h"
#include "Render/text/GlyphShaper.h"
#include "Render/text/TextBuilder.h"
#include "Render/text/TextLayoutObserver.h"

namespace KYVideoEngine::Core {
namespace {

// Plays two parts: it stands in for "no limit" where a point-text limit is 0, and it gives LineBox
// its starting edges, which any real rectangle replaces.
constexpr double kLimitMax = std::numeric_limits<int32_t>::max();

// The writing position, kept in double so that adding many advances does not pile up float
// rounding; makeEntry narrows it to float. x runs along the line in both directions, because
// vertical text is laid out as horizontal lines and turned only when painted.
struct Pen {
    double x = 0.0;
    double y = 0.0;
};

// A byte count above 1 means any non-ASCII character, so an accented Latin letter is handled like
// an ideograph here. ASCII characters in vertical text take the horizontal path and end up lying
// on their side.
bool isWideVertical(int32_t direction, const TextBuilder::CharacterData& c) {
    return direction == 1 && c.byteCount > 1;
}

void advancePen(Pen& pen, int32_t direction, const TextBuilder::CharacterData& c) {
    if (isWideVertical(direction, c)) {
        // vDescent is subtracted while descent is added, as the two carry opposite signs. With
        // vAscent 20, vDescent -20 and extraSpace 2 the pen moves by 42. A font whose vertical
        // metrics give less than one pixel falls back to the horizontal ones, which keeps
        // characters from piling up on one spot.
        double step = static_cast<double>(c.metrics.vAscent) - c.metrics.vDescent;
        if (step < 1.0) step = static_cast<double>(c.metrics.ascent) + c.metrics.descent;
        pen.x += step + c.extraSpace;
    } else {
        pen.x += c.cellSize.width + c.extraSpace;
    }
}

// A carriage return does not count: it gets an entry and moves the pen like any other character.
bool isLineFeed(const TextBuilder::CharacterData& c) {
    return c.byteCount == 1 && *c.text == '\n';
}

// The caller has already turned the baseline into a top edge, so x and y are the corner of the
// cell. glyphRect stays relative to that corner; alignLines adds the two to find the ink.
TextBuilder::LayoutData makeEntry(const TextBuilder::CharacterData& c, double x, double y, int32_t line) {
    TextBuilder::LayoutData e;
    e.cellSize = c.cellSize;
    e.ascent = c.metrics.ascent;
    e.descent = c.metrics.descent;
    e.lineGap = c.metrics.lineGap;
    e.capHeight = c.metrics.capHeight;
    e.text = c.text;
    e.extraSpace = c.extraSpace;
    e.byteCount = c.byteCount;
    e.line = line;
    e.layoutRect = Rect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(c.cellSize.width),
                        static_cast<float>(c.cellSize.height));
    e.glyphRect = Rect(static_cast<float>(c.glyphBox.x0), static_cast<float>(c.glyphBox.y0),
                       static_cast<float>(c.glyphBox.width()), static_cast<float>(c.glyphBox.height()));
    return e;
}

// Starts inside out, so the first include sets all four edges. A box that included nothing has x0
// above x1 and must not be measured; groupLines yields no empty line, which rules that out.
struct LineBox {
    double x0 = kLimitMax;
    double y0 = kLimitMax;
    double x1 = -kLimitMax;
    double y1 = -kLimitMax;

    void include(const Rect& r) {
        x0 = std::min(x0, static_cast<double>(r.x()));
        y0 = std::min(y0, static_cast<double>(r.y()));
        x1 = std::max(x1, static_cast<double>(r.x()) + r.width());
        y1 = std::max(y1, static_cast<double>(r.y()) + r.height());
    }
};

// The vertical correction: a multi-byte character that ends a vertical line
// measures only its ascent and descent.
void correctVerticalEnd(LineBox& box, int32_t direction, const TextBuilder::LayoutData& last) {
    if (direction != 1 || last.byteCount <= 1) return;
    // With a cell width of 40, ascent 30 and descent 5 the line gets 5 shorter. The floor of 0
    // keeps the line from growing when the metrics exceed the cell.
    box.x1 -= std::max(0.0, last.cellSize.width - (static_cast<double>(last.ascent) + last.descent));
}

// The flag is needed because uniting with a default rectangle would pull that rectangle's own
// position into the bounds. The first rectangle therefore replaces it.
void unite(Rect& bounds, bool& any, const Rect& r) {
    bounds = any ? bounds.united(r) : r;
    any = true;
}

}  // namespace

// One layout try at one size. The result drives runAdaptLoop: 1 means laid out, 0 means too big
// but worth a smaller try, -1 means give up. The pass is refilled from scratch, and the negated
// size tests also turn away NaN.
int TextBuilder::layoutCharacters(GlyphShaper& shaper, float size, float characterSpace, float lineHeight,
                                  bool gpu, LayoutPass& pass) {
    if (mObserver) mObserver->layoutTried(size);
    pass.entries.clear();
    pass.characterOf.clear();
    if (gpu) {
        if (mText.empty() || !(size > epsilon())) {
            logWarn("text:%s font_size:%f", mText.c_str(), static_cast<double>(size));
            return -1;
        }
    } else if (mText.empty() || !(size > 0.0f)) {
        return -1;
    }
    // Must come before takeCharacters, which copies these metrics into every character it makes.
    mFontMetrics = shaper.metrics(size);
    float lineAdvance = lineHeight;
    // Automatic line height follows the size of this try, so 20 gives 24, and the scaled
    // lineHeight from the shrink loop is ignored.
    if (mAutoLineHeight)
        lineAdvance = gpu ? static_cast<float>(1.2 * static_cast<double>(size)) : 1.2f * size;

    if (takeCharacters(shaper, size, characterSpace, gpu, pass) < 0) return -1;
    return mBoxText != 0 ? layoutBoxText(size, lineAdvance, pass) : layoutPointText(lineAdvance, pass);
}

// Cuts the text into UTF-8 characters and gives each a path moved into its own cell, with the
// cell's top left at (0, 0). Line feeds are kept as characters, since the layout methods need to
// see them.
int TextBuilder::takeCharacters(GlyphShaper& shaper, float size, float characterSpace, bool gpu,
                                LayoutPass& pass) {
    pass.characters.clear();
    const char* text = mText.data();
    // Up to the first NUL.
    const size_t length = std::strlen(text);
    pass.characters.reserve(static_cast<size_t>(utf8Length(mText)));
    const FontMetrics& m = mFontMetrics;
    // characterSpace counts thousandths of the font size: size 40 with a spacing of 50 adds 2
    // pixels after each character.
    const float extraSpace = size * (characterSpace / 1000.0f);
    uint64_t visible = 0;
    for (size_t i = 0; i < length; ++i) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The loop steps by single bytes, so this is what passes over the rest of a sequence
        // already taken. It also drops stray continuation bytes.
        if ((lead & 0xC0u) == 0x80u) continue;
        // The sequence length its lead byte announces, never past the end of
        // the text; lead bytes of no valid sequence stand alone.
        size_t n = static_cast<size_t>(std::countl_one(lead));
        // A lead byte of 0xE4 has three leading ones and so takes three bytes. ASCII gives 0 and
        // 0xFF gives 8, and both become 1.
        if (n == 0 || n > 4) n = 1;
        n = std::min(n, length - i);
        const bool lineBreak = n == 1 && (lead == '\n' || lead == '\r');
        // Line breaks do not use up the character limit: with a limit of 4, "ab\ncd" is kept
        // whole. The first visible character over the limit ends the scan, including any breaks
        // after it.
        if (!lineBreak && ++visible > mMaxCharacters) break;

        CharacterData c;
        const GlyphShaper::Glyph glyph = shaper.shape(text + i, static_cast<int>(n), size);
        GlyphPath raw = shaper.outline(glyph.id, size);
        const GlyphBox b = raw.boundingBox();
        c.byteCount = static_cast<uint8_t>(n);
        if (!(mDirection == 1 && n > 1)) {
            c.path = std::move(raw);
            // Moves ink that starts left of the origin to x 0 and puts the baseline at the ascent,
            // or lower if the ink is taller. With b.x0 -2, b.y0 -33 and ascent 30 the path moves
            // by (2, 33).
            c.path.translate(std::max(0.0, -b.x0), std::max(static_cast<double>(m.ascent), -b.y0));
            c.glyphBox = c.path.boundingBox();
            // Measured after the move, so ink that reaches past the advance widens the cell: an
            // advance of 18 and a right edge of 21 give 21.
            c.cellSize = {std::max(glyph.advance, c.glyphBox.x1), static_cast<double>(m.ascent) + m.yMax};
        } else {
            // Stands upright once the whole layout is turned by +90 degrees.
            c.cellSize = {static_cast<double>(m.ascent) + m.yMax,
                          std::max({b.x1, b.x1 - b.x0, glyph.advance})};
            // Maps (x, y) to (y + ascent, height - x). With ascent 30 and cell height 40, the
            // point (10, -20) goes to (10, 30), and the later +90 degree turn brings it to (-30,
            // 10), upright again. The cell's width and height are swapped to match.
            const Affine turn(0.0f, -1.0f, 1.0f, 0.0f, m.ascent, static_cast<float>(c.cellSize.height));
            c.path = raw.transformed(turn);
            c.glyphBox = c.path.boundingBox();
        }
        c.metrics = m;
        // Points into mText, so it holds only while that string is left unchanged.
        c.text = text + i;
        c.extraSpace = extraSpace;
        pass.characters.push_back(std::move(c));
    }
    if (pass.characters.empty()) {
        if (gpu) {
            logWarn("TextBuilder(gpu): No available character");
        } else {
            logDebug("TextBuilder(gpu): No available character");
        }
        return -1;
    }
    return 1;
}

// Fills the frame line by line, breaking at any character rather than between words. pen.y is the
// baseline, and a line is accepted as long as its baseline is not below the frame; cache checks
// the ink afterwards.
int TextBuilder::layoutBoxText(float size, float lineAdvance, LayoutPass& pass) const {
    Frame& frame = pass.frame;
    const float boxWidth = unsignedSide(mBox.width);
    const float boxHeight = unsignedSide(mBox.height);
    if (mDirection == 0) {
        frame.origin.set(static_cast<float>(mBox.x), static_cast<float>(mBox.y));
        frame.width = boxWidth;
        frame.height = boxHeight;
    } else {
        // The frame of vertical text is the box turned by -90 degrees.
        frame.width = boxHeight;
        frame.height = boxWidth;
        // The box's top right corner becomes the frame's top left. A box at (10, 20) with width
        // 100 has the corner (110, 20), which turns to about (20, -110); the truncation drops the
        // fraction.
        Vec2 corner(static_cast<float>(mBox.x) + boxWidth, static_cast<float>(mBox.y));
        corner.rotate(-90.0f);
        frame.origin.set(std::trunc(corner.x()), std::trunc(corner.y()));
    }
    if (frame.width == 0.0f || frame.height == 0.0f) {
        logWarn("TextBuilder(gpu): Box size is zero");
        return -1;
    }
    const double left = frame.origin.x();
    const double right = left + frame.width;
    const double bottom = static_cast<double>(frame.origin.y()) + frame.height;
    // With shrinking on, overflow asks for a smaller size. Without it, overflow counts as success
    // and the entries placed so far are the result, so the text is cut off.
    const int overflow = mAdapt ? 0 : 1;
    Pen pen{left, frame.origin.y() + 0.7 * size};
    int32_t line = 0;
    bool lineStart = true;
    pass.entries.reserve(pass.characters.size());
    pass.characterOf.reserve(pass.characters.size());
    for (size_t k = 0; k < pass.characters.size(); ++k) {
        const CharacterData& c = pass.characters[k];
        const bool wide = isWideVertical(mDirection, c);
        const double yOffset = wide ? -0.8 * size : -static_cast<double>(c.metrics.ascent);
        const double wrapWidth = wide ? static_cast<double>(c.metrics.ascent) : c.cellSize.width;
        // The check after a line feed waits for the next character, so a text that merely ends in
        // a line feed still fits.
        if (lineStart) {
            if (pen.y > bottom) return overflow;
            lineStart = false;
        }
        if (isLineFeed(c)) {
            ++line;
            pen.x = left;
            pen.y += lineAdvance;
            lineStart = true;
            continue;
        }
        if (pen.x + wrapWidth > right) {
            ++line;
            pen.x = left;
            pen.y += lineAdvance;
            if (pen.y > bottom) return overflow;
        }
        pass.entries.push_back(makeEntry(c, pen.x, pen.y + yOffset, line));
        // Keeps characterOf parallel to entries. Line feeds get no entry, so "a\nb" gives the
        // indices 0 and 2, and paths must be looked up through this table.
        pass.characterOf.push_back(k);
        advancePen(pen, mDirection, c);
    }
    return 1;
}

int TextBuilder::layoutPointText(float lineAdvance, LayoutPass& pass) const {
    // Vertical lines run down the final image, so its height limits their length and its width
    // limits how many there are. A limit of 0 means none.
    const int32_t widthSetting = mDirection != 0 ? mMaxHeight : mMaxWidth;
    const int32_t heightSetting = mDirection != 0 ? mMaxWidth : mMaxHeight;
    if (widthSetting < 0 || heightSetting < 0) {
        logWarn("TextBuilder: Refused negative text size limits %d x %d", mMaxWidth, mMaxHeight);
        return -1;
    }
    const double widthLimit = widthSetting == 0 ? kLimitMax : widthSetting;
    const double heightLimit = heightSetting == 0 ? kLimitMax : heightSetting;
    const int overflow = mAdapt ? 0 : 1;
    Pen pen;
    int32_t line = 0;
    pass.entries.reserve(pass.characters.size());
    pass.characterOf.reserve(pass.characters.size());
    // Moves the pen even when the answer is no. With ascent 30, a line advance of 48 and a limit
    // of 100, the second line reaches 78 and fits, while the third reaches 126 and does not. The
    // first line is never tested.
    auto newLine = [&](const CharacterData& c) {
        ++line;
        pen.x = 0.0;
        pen.y += lineAdvance;
        return pen.y + c.metrics.ascent <= heightLimit;
    };
    for (size_t k = 0; k < pass.characters.size(); ++k) {
        const CharacterData& c = pass.characters[k];
        if (isLineFeed(c)) {
            if (!newLine(c)) return overflow;
            continue;
        }
        // Horizontal text hangs from its baseline. In vertical text pen.y is the middle of the
        // line instead, so half the height goes above it: ascent 30 and descent 10 give 20.
        double above = c.metrics.ascent;
        if (mDirection != 0) {
            if (c.byteCount == 1) {
                above = (static_cast<double>(c.metrics.ascent) + c.metrics.descent) / 2.0;
            } else if (c.metrics.vAscent > 0.1f) {
                above = (static_cast<double>(c.metrics.vAscent) - c.metrics.vDescent) / 2.0;
            } else {
                above = c.cellSize.height / 2.0;
            }
        }
        // newLine runs only when the character is too wide for the rest of the line, and the entry
        // below then uses the moved pen.
        if (pen.x + c.cellSize.width > widthLimit && !newLine(c)) return overflow;
        pass.entries.push_back(makeEntry(c, pen.x, pen.y - above, line));
        pass.characterOf.push_back(k);
        advancePen(pen, mDirection, c);
    }
    return 1;
}

// Relies on entries being in line order. Empty lines leave gaps in the numbers but make no group:
// line values 0, 0, 2 give the groups {0, 2} and {2, 1}, as first index and count.
std::vector<TextBuilder::linData> TextBuilder::groupLines(const std::vector<LayoutData>& entries) const {
    std::vector<linData> lines;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (lines.empty() || entries[i].line != entries[i - 1].line) lines.push_back({i, 0});
        ++lines.back().count;
    }
    return lines;
}

double TextBuilder::alignmentShift(double x0, double x1, float frameWidth) const {
    // Box text shares out the room left in the frame: a 60 wide line in a 100 wide frame moves by
    // 40 or 20. Point text has no frame, so the line moves back over its own width, by -60 or -30,
    // to end at or centre on its start.
    const double spare = mBoxText != 0 ? frameWidth - (x1 - x0) : x0 - x1;
    if (mAlign == 1) return spare;
    if (mAlign == 2) return spare / 2.0;
    return 0.0;
}

void TextBuilder::alignLines(LayoutPass& pass) const {
    bool anyText = false;
    bool anyInk = false;
    pass.textBounds = Rect();
    pass.inkBounds = Rect();
    for (const linData& line : groupLines(pass.entries)) {
        LineBox box;
        for (uint64_t k = line.first; k < line.first + line.count; ++k) {
            const LayoutData& e = pass.entries[k];
            box.include(e.layoutRect);
            if (mBoxCanvas) {
                unite(pass.inkBounds, anyInk,
                      Rect(e.layoutRect.x() + e.glyphRect.x(), e.layoutRect.y() + e.glyphRect.y(),
                           e.glyphRect.width(), e.glyphRect.height()));
            }
        }
        // Has to precede the shift, which is worked out from the corrected width.
        correctVerticalEnd(box, mDirection, pass.entries[line.first + line.count - 1]);
        const float shift = static_cast<float>(alignmentShift(box.x0, box.x1, pass.frame.width));
        for (uint64_t k = line.first; k < line.first + line.count; ++k) {
            Rect& r = pass.entries[k].layoutRect;
            r.setX(r.x() + shift);
            unite(pass.textBounds, anyText, r);
        }
    }
}

// Writes only animatedRect and reads layoutRect, so it can run again with new values without the
// movements adding up. Animation values are matched to entries by index.
bool TextBuilder::layoutWithAnim(std::vector<LayoutData>& entries,
                                 const std::vector<AnimationData>& animation) const {
    if (entries.empty()) {
        logWarn("layout_datas empty");
        return false;
    }
    const float frameWidth = mDirection != 0 ? unsignedSide(mBox.height) : unsignedSide(mBox.width);
    // Characters without animation values move by nothing.
    const AnimationData still;
    auto valuesOf = [&](size_t k) -> const AnimationData& {
        return k < animation.size() ? animation[k] : still;
    };
    double offX = 0.0;
    double offY = 0.0;
    const auto lines = groupLines(entries);
    for (size_t li = 0; li < lines.size(); ++li) {
        const uint64_t first = lines[li].first;
        const uint64_t end = first + lines[li].count;
        if (li > 0) {
            double sumX = 0.0, sumY = 0.0;
            for (uint64_t k = first; k < end; ++k) {
                const Vec2& s = valuesOf(k).lineSpacing;
                sumX += mDirection == 1 ? s.y() : s.x();
                sumY += mDirection == 1 ? s.x() : s.y();
            }
            const double n = static_cast<double>(lines[li].count);
            // A line moves by the average spacing of its characters less the base of its first
            // one. Values of 10 and 20 with a base of 5 give 10. The offsets carry over, so every
            // later line moves as well.
            offX += sumX / n - entries[first].lineSpacingBase.x();
            offY += sumY / n - entries[first].lineSpacingBase.y();
        }
        float penX = static_cast<float>(offX);
        for (uint64_t k = first; k < end; ++k) {
            LayoutData& e = entries[k];
            Vec2 d = valuesOf(k).tracking - e.trackingBase;
            // tracking x is space before a character and y space after it; the first of a line has
            // nothing before it. If the difference is (3, 2) throughout, the first three
            // characters move by 0, 5 and 10.
            if (k == first) d.setX(0.0f);
            e.animatedRect = e.layoutRect;
            e.animatedRect.setX(e.layoutRect.x() + penX + d.x());
            e.animatedRect.setY(static_cast<float>(e.layoutRect.y() + offY));
            penX += d.x() + d.y();
        }
        LineBox box;
        for (uint64_t k = first; k < end; ++k) box.include(entries[k].animatedRect);
        correctVerticalEnd(box, mDirection, entries[end - 1]);
        // layoutGlyphAtlas does not call alignLines, so its entries get their alignment here, with
        // the animated width of each line.
        const float shift = static_cast<float>(alignmentShift(box.x0, box.x1, frameWidth));
        for (uint64_t k = first; k < end; ++k)
            entries[k].animatedRect.setX(entries[k].animatedRect.x() + shift);
    }
    return true;
}

}  // namespace KYVideoEngine::Core
