#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "Render/Core/Color.h"
#include "tests/support/MathPrinters.h"

using namespace KYVideoEngine::Core;

TEST(Color, TextLayoutsAndEverythingElseGivesOpaqueWhite) {
    const Color white(1, 1, 1, 1);
    const struct {
        const char* text;
        Color expected;
    } cases[] = {
        {"#F00", {1, 0, 0, 1}},
        {"#FFF", white},
        {"#0000", {0, 0, 0, 0}},
        {"#8F00", {1, 0, 0, 8.0f / 15}},  // alpha first
        {"#00ff00", {0, 1, 0, 1}},
        {"#8000FF00", {0, 1, 0, 128.0f / 255}},
        {"#12zz", {0, 1.0f / 15, 2.0f / 15, 0}},  // reading stops at the first non-digit
        {"#0x12", {0, 1.0f / 15, 2.0f / 15, 0}},  // a 0x prefix is accepted
        {"# F00", {1, 0, 0, 0}},                  // leading blanks too
        {"#-00F", {1, 1, 1.0f / 15, 1}},          // a minus negates modulo 2^64
        {"FF0000", white},                        // no "#"
        {" #F00", white},
        {"#12345", white},  // five characters: no layout
        {"", white},
        {"#", white},
        {"#zz", white},
        // A "#" with no readable number stays opaque white, the colour of every unreadable text.
        {"#zzz", white},
        {"#-zz", white},
        {"#   ", white},
        {"#FFFFFFFFFFFFFFFFFFFF", white},  // too large for 64 bits
    };
    for (const auto& c : cases) EXPECT_EQ(Color(std::string(c.text)), c.expected) << '"' << c.text << '"';
    EXPECT_EQ(Color(0x80FF0000u), Color(1, 0, 0, 128.0f / 255));
    // The layout follows the character count, not the digits read.
    EXPECT_EQ(Color(std::string("#F00\0", 5)), Color(1, 0, 0, 0));
}

TEST(Color, EveryByteFormatsBackToTheSameDigits) {
    char text[16];
    for (unsigned v = 0; v < 256; ++v) {
        std::snprintf(text, sizeof text, "#%02X%02X%02X%02X", v, 255 - v, v ^ 0x5Au, v / 2);
        const Color c{std::string(text)};
        EXPECT_EQ(c.toString(true), text);
        EXPECT_EQ(c.toString(false), std::string("#") + (text + 3));
    }
    EXPECT_EQ(Color(std::string("#F00")).toString(false), "#FF0000");  // one digit comes back doubled
    EXPECT_EQ(Color(std::string("#8000FF00")).toString(true), "#8000FF00");
    EXPECT_EQ(Color(1, 0, 0.5f, 1).toString(false), "#FF007F");  // truncated, not rounded
}

TEST(Color, ToStringHoldsEachComponentToOneByte) {
    Color invalid;
    invalid.setInvalid();
    EXPECT_EQ(invalid.toString(true), "#00000000");
    EXPECT_EQ(Color(2, -0.5f, std::nanf(""), 1e30f).toString(true), "#FFFF0000");
    EXPECT_EQ(Color(2, -0.5f, 0.999f, 1).toString(false), "#FF00FE");
}

TEST(Color, InvalidColoursCompareEqualAndArithmeticIsUnclamped) {
    EXPECT_TRUE(Color(-1, 0.5f, 0.5f, 1).isInvalid());
    EXPECT_FALSE(Color(0, 0, 0, 0).isInvalid());
    EXPECT_EQ(Color(-1, 0.5f, 0.5f, 1), Color(0.2f, 0.2f, -0.1f, 0.3f));
    EXPECT_NE(Color(-1, 0.5f, 0.5f, 1), Color(0, 0.5f, 0.5f, 1));
    EXPECT_EQ(Color(0, 0, 0, 0), Color(1e-6f, 0, 0, 1e-6f));  // inclusive
    EXPECT_NE(Color(0, 0, 0, 0), Color(0, 0, 1.1e-6f, 0));

    EXPECT_EQ(Color(0.5f, 0.5f, 0.5f, 1) + Color(1, 0, 0, 1), Color(1.5f, 0.5f, 0.5f, 2));
    EXPECT_EQ(Color(0.5f, 0.4f, 0.2f, 1) * 2.0f, Color(1, 0.8f, 0.4f, 2));
    EXPECT_EQ(Color(0.5f, 0.5f, 0.5f, 0.5f) * Color(0.5f, 1, 0, 2), Color(0.25f, 0.5f, 0, 1));
    const Color black(0, 0, 0, 0);
    const Color white;
    EXPECT_EQ(Color::lerp(black, white, 2), white);  // t clamped to [0, 1]
    EXPECT_EQ(Color::lerp(black, white, -1), black);
    EXPECT_EQ(Color::lerp(black, white, 0.25f), Color(0.25f, 0.25f, 0.25f, 0.25f));
}
