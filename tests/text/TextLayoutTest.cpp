/*
 * Checks the geometry TextBuilder reports for each character against positions worked out from the
 * font's own metrics. Text and settings go into a builder, layout() fills a list of entries, and
 * the tests compare the rects, line numbers and byte counts found there. Where alignment or
 * animation matters, layoutWithAnim() then takes those entries and writes animatedRect, so it has
 * to run after layout(). Refused input is recognised by a null or false result, in several tests
 * together with the captured log. The expected numbers rest on font size 20, which a builder uses
 * here without setFontSize().
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Render/text/GlyphShaper.h"
#include "Render/text/TextBuilder.h"
#include "tests/support/LogCapture.h"

using namespace KYVideoEngine::Core;

namespace {

const std::string kSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The font check is an EXPECT because gtest's ASSERT macros return void and cannot stand in a
// function that returns a value.
std::unique_ptr<TextBuilder> sans(const std::string& text) {
    auto builder = std::make_unique<TextBuilder>(text, 1);
    EXPECT_TRUE(builder->setFont(kSans, "", ""));
    return builder;
}

// The metrics come straight from the font face and not from a TextBuilder, so the expected
// positions do not depend on the class under test. The face stays alive until the result has been
// computed, because the shaper works on its handle.
FontMetrics sansMetrics(float size) {
    auto face = FontFace::open(kSans, 0);
    return GlyphShaper(face->handle()).metrics(size);
}

// The returned atlas is dropped, since geometry is all that counts here. A refused layout leaves
// the list empty, so check its size before indexing.
std::vector<TextBuilder::LayoutData> entriesOf(TextBuilder& builder) {
    std::vector<TextBuilder::LayoutData> entries;
    builder.layout(&entries);
    return entries;
}

// Entries placed and aligned by the per-frame layout without animation.
std::vector<TextBuilder::LayoutData> alignedEntriesOf(TextBuilder& builder) {
    auto entries = entriesOf(builder);
    // One default AnimationData per entry means no shift. The call is needed all the same, because
    // lineEdges() reads animatedRect and not layoutRect.
    EXPECT_TRUE(builder.layoutWithAnim(entries, std::vector<AnimationData>(entries.size())));
    return entries;
}

// The edges start inverted, so the first rect on a line replaces both through min and max.
struct LineEdges {
    float left = 1e9f;
    float right = -1e9f;
};

std::vector<LineEdges> lineEdges(const std::vector<TextBuilder::LayoutData>& entries) {
    std::vector<LineEdges> lines;
    for (const auto& e : entries) {
        // The vector grows to the highest line number seen. A line without entries keeps 1e9 and
        // -1e9, so texts measured this way should have no blank lines.
        if (static_cast<size_t>(e.line) >= lines.size()) lines.resize(e.line + 1);
        lines[e.line].left = std::min(lines[e.line].left, e.animatedRect.x());
        lines[e.line].right = std::max(lines[e.line].right, e.animatedRect.right());
    }
    return lines;
}

}  // namespace

TEST(TextLayout, LinesAndSpacing) {
    const FontMetrics m = sansMetrics(20);
    auto box = sans("A\nB");
    box->setBoxText(1);
    box->setBox(10, 20, 400, 300);
    auto entries = entriesOf(*box);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].line, 0);
    EXPECT_EQ(entries[1].line, 1);
    EXPECT_FLOAT_EQ(entries[0].layoutRect.x(), 10.0f);
    EXPECT_FLOAT_EQ(entries[1].layoutRect.x(), 10.0f);
    // First baseline at box y + 0.7 x size, cell top an ascent above it.
    EXPECT_NEAR(entries[0].layoutRect.y(), 20 + 14 - m.ascent, 1e-4);
    // Without setLineHeight() the lines are 24 pixels apart at size 20.
    EXPECT_NEAR(entries[1].layoutRect.y() - entries[0].layoutRect.y(), 24.0f, 1e-4);
    // The cell reaches from the ascent down by yMax, not by the descent.
    EXPECT_NEAR(entries[0].layoutRect.height(), m.ascent + m.yMax, 1e-4);
    EXPECT_EQ(*entries[1].text, 'B');
    EXPECT_FLOAT_EQ(box->fontMetrics().size, 20.0f);

    // The line height is given in pixels and replaces the default distance at the next layout.
    box->setLineHeight(30);
    entries = entriesOf(*box);
    EXPECT_NEAR(entries[1].layoutRect.y() - entries[0].layoutRect.y(), 30.0f, 1e-4);

    // Point text starts at the origin, the cell an ascent above the baseline.
    auto point = sans("A\nB");
    entries = entriesOf(*point);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_FLOAT_EQ(entries[0].layoutRect.x(), 0.0f);
    EXPECT_NEAR(entries[0].layoutRect.y(), -m.ascent, 1e-4);
    EXPECT_NEAR(entries[1].layoutRect.y(), 24.0f - m.ascent, 1e-4);

    // 100 thousandths of 20 pixels: every advance is 2 pixels longer.
    auto plain = sans("AVA");
    auto spaced = sans("AVA");
    spaced->setCharacterSpace(100);
    const auto a = entriesOf(*plain);
    const auto b = entriesOf(*spaced);
    ASSERT_EQ(a.size(), 3u);
    // Spacing adds up along the line: the second character moves by 2 pixels, the third by 4. The
    // other check ties each step to the previous cell's width, so a pair pulled together by
    // kerning without a change of cell width would fail it.
    for (size_t i = 1; i < 3; ++i) {
        EXPECT_NEAR(b[i].layoutRect.x() - a[i].layoutRect.x(), 2.0f * i, 1e-4) << i;
        EXPECT_NEAR(a[i].layoutRect.x() - a[i - 1].layoutRect.x(), a[i - 1].cellSize.width, 1e-4);
    }
}

TEST(TextLayout, CarriageReturnsAndCharacterLimits) {
    // With a limit of 2 the text A, CR, B still gives three entries, since A and B use up the
    // limit and the CR is free. With a limit of 1 the A and the CR remain.
    const struct {
        const char* text;
        uint32_t max;
        size_t entries;
    } cases[] = {
        {"A\rB", 0xFFFFFFFFu, 3},  // a CR is a character of its own on the same line
        {"A\rB", 2, 3},            // but does not count toward the limit
        {"A\rB", 1, 2},
        {"\nA", 0, 0},  // the line feed is taken, the A is not
        {"AB\n\nC", 0xFFFFFFFFu, 3},
    };
    for (const auto& c : cases) {
        auto builder = sans(c.text);
        builder->setMaxCharacters(c.max);
        const auto entries = entriesOf(*builder);
        EXPECT_EQ(entries.size(), c.entries) << c.text << " max " << c.max;
        for (const auto& e : entries) EXPECT_EQ(e.line, *e.text == 'C' ? 2 : 0);
    }
    // With nothing but a line feed laid out the CPU path paints the blank
    // background instead.
    auto onlyFeed = sans("\nA");
    onlyFeed->setMaxCharacters(0);
    onlyFeed->setBackgroundColor(0xFF00FF00u);
    const auto image = onlyFeed->buildImage(nullptr, true);
    ASSERT_NE(image, nullptr);
    // There is no box to take a size from, so the blank image falls back to 50 pixels.
    EXPECT_EQ(image->width(), 50u);
    EXPECT_EQ(image->pixel(25, 25), 0xFF00FF00u);
}

TEST(TextLayout, AlignmentWithinTheBoxAndAroundZero) {
    // Align 1 sets lines flush right and 2 centres them. For the box from x 10, 300 wide, that
    // means a right edge at 310 or a middle at 10 + 150 = 160.
    for (int align : {1, 2}) {
        auto box = sans("Hello\nwide World\ni");
        box->setBoxText(1);
        box->setBox(10, 0, 300, 200);
        box->setAlign(align);
        const auto lines = lineEdges(alignedEntriesOf(*box));
        ASSERT_EQ(lines.size(), 3u);
        for (const auto& line : lines) {
            const float measured = align == 1 ? line.right : (line.left + line.right) / 2;
            EXPECT_NEAR(measured, align == 1 ? 310.0f : 160.0f, 1e-3);
        }

        // Point text has no box, so x = 0 takes its place: lines end there or spread evenly to
        // both sides, which makes left + right zero.
        auto point = sans("Hello\nwide World\ni");
        point->setAlign(align);
        for (const auto& line : lineEdges(alignedEntriesOf(*point))) {
            EXPECT_NEAR(align == 1 ? line.right : line.left + line.right, 0.0f, 1e-3);
        }
    }
    // Without alignment the lines start at the box's left edge.
    auto start = sans("Hello\nWorld");
    start->setBoxText(1);
    start->setBox(10, 0, 300, 200);
    for (const auto& line : lineEdges(alignedEntriesOf(*start))) EXPECT_FLOAT_EQ(line.left, 10.0f);
}

TEST(TextLayout, BoxTextWrapsAndStopsAtTheBottom) {
    auto box = sans("one two three four five six seven eight nine ten");
    box->setBoxText(1);
    box->setBox(5, 5, 100, 1000);
    const auto entries = entriesOf(*box);
    // The words have 39 letters and the gaps 9 spaces. All 48 have entries, so a space at a line
    // break is not dropped.
    EXPECT_EQ(entries.size(), 48u);
    ASSERT_GT(entries.back().line, 2);
    for (const auto& e : entries) {
        EXPECT_LE(e.layoutRect.right(), 105.0f + 1e-3f) << *e.text;
        EXPECT_NEAR(e.layoutRect.y() - entries[0].layoutRect.y(), 24.0f * e.line, 1e-3);
    }

    // A short box keeps the lines that start inside it.
    box->setBox(5, 5, 100, 40);
    const auto cut = entriesOf(*box);
    ASSERT_FALSE(cut.empty());
    EXPECT_LT(cut.size(), entries.size());
    EXPECT_EQ(cut.back().line, 1);

    // A first baseline below the bottom: nothing fits.
    box->setBox(5, 5, 100, 13);
    // The bottom is now at 5 + 13 = 18, one pixel above the first baseline at 19.
    EXPECT_EQ(box->layout(nullptr), nullptr);

    // A character wider than the box goes to a fresh line anyway.
    auto narrow = sans("WW");
    narrow->setBoxText(1);
    narrow->setBox(0, 0, 5, 100);
    const auto tight = entriesOf(*narrow);
    ASSERT_EQ(tight.size(), 2u);
    EXPECT_EQ(tight[0].line, 1);
    EXPECT_EQ(tight[1].line, 2);
}

TEST(TextLayout, VerticalBoxText) {
    const FontMetrics m = sansMetrics(20);
    // The literal is split because a hex escape takes in as many hex digits as follow, and the A
    // would become part of it.
    auto vertical = sans(
        "\xC3\xA9\xC3\xA9"
        "A");
    vertical->setBoxText(1);
    vertical->setDirection(1);
    vertical->setCharacterSpace(100);
    vertical->setBox(0, 0, 100, 300);
    const auto entries = entriesOf(*vertical);
    ASSERT_EQ(entries.size(), 3u);
    // The frame is 300 wide and 100 high from (0, -100).
    EXPECT_FLOAT_EQ(entries[0].layoutRect.x(), 0.0f);
    // The frame top is -100 and the baseline 14 below it. For multi-byte characters 16 takes the
    // place of the ascent; compare the A further down.
    EXPECT_NEAR(entries[0].layoutRect.y(), -100 + 14 - 16, 1e-4);
    EXPECT_EQ(entries[0].byteCount, 2);
    // Without a vertical header, multi-byte characters advance by ascent + descent.
    EXPECT_NEAR(entries[1].layoutRect.x(), m.ascent + m.descent + 2, 1e-3);
    EXPECT_NEAR(entries[0].cellSize.width, m.ascent + m.yMax, 1e-3);
    // Single-byte characters keep their horizontal cells.
    EXPECT_NEAR(entries[2].layoutRect.y(), -100 + 14 - m.ascent, 1e-4);

    // The CPU image of vertical text stands the text bounds on end.
    auto line = sans("AB");
    line->setDirection(1);
    const auto image = line->buildImage(nullptr, true);
    const auto flat = entriesOf(*line);
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(flat.size(), 2u);
    // Width and height swap roles: the cell height gives the image width, and the end of the last
    // cell gives the image height.
    EXPECT_EQ(image->width(), static_cast<uint32_t>(std::ceil(flat[0].cellSize.height)));
    EXPECT_EQ(image->height(), static_cast<uint32_t>(std::ceil(flat[1].layoutRect.right())));
}

TEST(TextLayout, NegativeSizesAreRefusedZerosMeanNoLimit) {
    kytest::LogCapture log;
    auto negative = sans("Hello");
    negative->setBoxText(1);
    negative->setBox(0, 0, -5, 100);
    EXPECT_EQ(negative->layout(nullptr), nullptr);
    // The message speaks of zero, but a negative side ends up here too.
    EXPECT_TRUE(log.contains("TextBuilder(gpu): Box size is zero"));
    // The blank image takes 50 for the side that has no size.
    auto blank = negative->buildImage(nullptr, true);
    ASSERT_NE(blank, nullptr);
    EXPECT_EQ(blank->width(), 50u);
    EXPECT_EQ(blank->height(), 100u);

    // A huge box is no reason for a huge image.
    negative->setBox(0, 0, 100000, 100000);
    negative->setBoxCanvas(true);
    // Clearing the log makes sure that the next check sees a message from this call and not an
    // earlier one.
    log.clear();
    EXPECT_EQ(negative->buildImage(nullptr, true), nullptr);
    EXPECT_TRUE(log.contains("Refused a text image"));

    // Limits of 0 mean none; negative ones are refused.
    auto point = sans("a long line of point text that is never wrapped");
    point->setMaxSize(0, 0);
    const auto entries = entriesOf(*point);
    EXPECT_EQ(entries.back().line, 0);
    point->setMaxSize(100, 0);
    // A width limit makes point text wrap, although it has no box.
    EXPECT_GT(entriesOf(*point).back().line, 0);
    point->setMaxSize(-1, 0);
    log.clear();
    EXPECT_EQ(point->layout(nullptr), nullptr);
    EXPECT_TRUE(log.contains("negative text size limits"));
    // The refusal concerns the layout. An image is still built, the blank one, unlike the
    // oversized box above, which gives null.
    const auto limited = point->buildImage(nullptr, true);
    ASSERT_NE(limited, nullptr);
    EXPECT_EQ(limited->width(), 50u);
}

TEST(TextLayout, MalformedUtf8StaysInsideTheText) {
    // An entry starts at a byte that is not a continuation byte, and its count follows the lead
    // byte, cut at the end of the text. E2 82 A therefore gives 3 and 1: the lead byte claims
    // three bytes, the A among them, and the A still gets its own entry. F8 counts as a single
    // byte, and the continuation bytes after it start nothing.
    const struct {
        std::string text;
        std::vector<int> byteCounts;
    } cases[] = {
        {"\xE2\x82", {2}},
        {"\xF0", {1}},
        {"\xFF\xFE", {1, 1}},
        {"a\xC3", {1, 1}},
        {"\xE2\x82"
         "A",
         {3, 1}},
        {"\xF8\x88\x80\x80\x80", {1}},
        {"\xC3\xA9\xF0\x9F\x98", {2, 3}},
    };
    for (const auto& c : cases) {
        auto builder = sans(c.text);
        const auto entries = entriesOf(*builder);
        ASSERT_EQ(entries.size(), c.byteCounts.size());
        for (size_t i = 0; i < entries.size(); ++i) EXPECT_EQ(entries[i].byteCount, c.byteCounts[i]);
        EXPECT_NE(builder->buildImage(nullptr, false), nullptr);
    }
    kytest::LogCapture log;
    // Continuation bytes alone start no character, so the text counts as having none.
    auto continuation = sans("\x80\x80");
    EXPECT_EQ(continuation->layout(nullptr), nullptr);
    EXPECT_TRUE(log.contains("TextBuilder(gpu): No available character"));
}

TEST(TextLayout, AnimatedPlacement) {
    auto builder = sans("AB\nCD");
    auto entries = entriesOf(*builder);
    ASSERT_EQ(entries.size(), 4u);
    std::vector<AnimationData> animation(4);
    for (auto& a : animation) {
        // The two values apply before and after a character. B moves by 8, the 5 after A plus its
        // own 3 before.
        a.tracking.set(3, 5);
        a.lineSpacing.set(0, 10);
    }
    ASSERT_TRUE(builder->layoutWithAnim(entries, animation));
    // The first character of a line skips its own before-value.
    EXPECT_FLOAT_EQ(entries[0].animatedRect.x(), entries[0].layoutRect.x());
    EXPECT_FLOAT_EQ(entries[1].animatedRect.x(), entries[1].layoutRect.x() + 8);
    EXPECT_FLOAT_EQ(entries[0].animatedRect.y(), entries[0].layoutRect.y());
    // The line spacing moves the second line and leaves the first where it was.
    EXPECT_FLOAT_EQ(entries[2].animatedRect.y(), entries[2].layoutRect.y() + 10);
    EXPECT_FLOAT_EQ(entries[3].animatedRect.x(), entries[3].layoutRect.x() + 8);

    // Bases are subtracted; missing values count as zero.
    entries[1].trackingBase.set(3, 0);
    entries[2].lineSpacingBase.set(0, 4);
    // Entries 2 and 3 now have no animation. The call accepts the shorter list, and entry 2 moves
    // by 0 - 4 = -4. Entry 1 gets the 5 after A plus 3 - 3 = 0 of its own.
    animation.resize(2);
    ASSERT_TRUE(builder->layoutWithAnim(entries, animation));
    EXPECT_FLOAT_EQ(entries[1].animatedRect.x(), entries[1].layoutRect.x() + 5);
    EXPECT_FLOAT_EQ(entries[2].animatedRect.y(), entries[2].layoutRect.y() - 4);
    EXPECT_FLOAT_EQ(entries[3].animatedRect.x(), entries[3].layoutRect.x());

    // Vertical text takes the line spacing across.
    builder->setDirection(1);
    animation.assign(4, AnimationData());
    for (auto& a : animation) a.lineSpacing.set(0, 7);
    // The base of 4 set above has to go, or the shift would be 7 - 4 = 3.
    entries[2].lineSpacingBase.set(0, 0);
    ASSERT_TRUE(builder->layoutWithAnim(entries, animation));
    EXPECT_FLOAT_EQ(entries[2].animatedRect.x(), entries[2].layoutRect.x() + 7);
    EXPECT_FLOAT_EQ(entries[2].animatedRect.y(), entries[2].layoutRect.y());

    kytest::LogCapture log;
    std::vector<TextBuilder::LayoutData> none;
    EXPECT_FALSE(builder->layoutWithAnim(none, animation));
    EXPECT_TRUE(log.contains("layout_datas empty"));
}
