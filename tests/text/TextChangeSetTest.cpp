/*
 * Checks a set of text changes that remembers, beside each value, a bit saying it was set. Setters
 * store the value and raise the bit, clear() resets both, and equality compares both, so two sets
 * with the same values can still differ.
 */
#include <gtest/gtest.h>

#include "Render/text/TextChangeSet.h"

using namespace KYVideoEngine::Core;

TEST(TextChangeSet, TextLineEndingsAreNormalised) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {{"a\r\nb\rc", "a\nb\nc"}, {"\r\r\n", "\n\n"}, {"plain", "plain"}, {"\n\r", "\n\n"}};
    // A pair \r\n becomes one newline and a lone \r another, so \r\r\n gives two. In \n\r the
    // order is wrong for a pair, and it gives two as well.
    for (const auto& c : cases) {
        TextChangeSet set;
        set.setText(c.in);
        EXPECT_EQ(set.text(), c.out) << c.in;
        EXPECT_EQ(set.changeBits(), TextChangeSet::ChangeText);
    }
}

TEST(TextChangeSet, EachSetterSetsItsOwnBitAndKeepsTheLastValue) {
    TextChangeSet set;
    set.setFont("/a.ttf");
    set.setFont("/b.ttf");
    set.setFillColor(Color(0xFF102030u));
    set.setStrokeColor(Color(0x80FFFFFFu));
    set.setFontSize(24);
    set.setStrokeWidth(1.5f);
    set.setStrokeOverFill(true);
    set.setAdapt(1);
    // Seven different setters ran, giving seven bits, 1111 1110 in binary; setting the font twice
    // adds none. The low bit stays clear because no text was set.
    EXPECT_EQ(set.changeBits(), 0xFEu);
    EXPECT_FALSE(set.hasText());
    EXPECT_TRUE(set.hasFont() && set.hasFillColor() && set.hasStrokeColor() && set.hasFontSize() &&
                set.hasStrokeWidth() && set.hasStrokeOverFill() && set.hasAdapt());
    EXPECT_EQ(set.font(), "/b.ttf");
    EXPECT_EQ(set.fillColor(), Color(0xFF102030u));
    EXPECT_EQ(set.fontSize(), 24);
    EXPECT_FLOAT_EQ(set.strokeWidth(), 1.5f);
    EXPECT_TRUE(set.strokeOverFill());
    EXPECT_EQ(set.adapt(), 1);

    const TextChangeSet copy(set);
    EXPECT_EQ(copy, set);
    set.clear();
    EXPECT_EQ(set.changeBits(), 0u);
    // clear() makes the colours invalid and adapt -1, not just the bits 0.
    EXPECT_TRUE(set.fillColor().isInvalid() && set.strokeColor().isInvalid());
    EXPECT_EQ(set.adapt(), -1);
    EXPECT_NE(copy, set);
}

TEST(TextChangeSet, EqualityLooksAtBitsAndColoursToo) {
    // Neither has a bit set, but transparent black is not an invalid colour.
    TextChangeSet fresh;
    TextChangeSet cleared;
    cleared.clear();
    EXPECT_NE(fresh, cleared);
    cleared.clear();
    TextChangeSet clearedToo;
    clearedToo.clear();
    EXPECT_EQ(cleared, clearedToo);

    // The same values, one with its bit set and one without.
    TextChangeSet a;
    TextChangeSet b;
    // The size was already 0, so only the bit tells the two apart.
    a.setFontSize(0);
    EXPECT_NE(a, b);
    b.setFontSize(0);
    EXPECT_EQ(a, b);
    // Widths are compared with a tolerance, so 1e-7 equals 0.
    b.setStrokeWidth(1e-7f);
    a.setStrokeWidth(0.0f);
    EXPECT_EQ(a, b);
}
