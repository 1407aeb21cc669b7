/*
 * Checks the text builder's settings without drawing anything: its defaults, what a copy takes
 * over, the setters, and how property JSON is read. The JSON tests parse a string, hand it to
 * loadProperties() and compare the getters. Many rows are values of the wrong type or form, which
 * mostly leave a setting as it was. Settings affect one another, line height with adapt and the
 * box with the type, so the order of calls matters in places.
 */
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <memory>
#include <string>

#include "Render/text/TextBuilder.h"
#include "tests/support/ParsedJson.h"

using namespace KYVideoEngine::Core;
using kytest::parseJson;

namespace {

// A pointer: copying a builder would keep its style only.
std::unique_ptr<TextBuilder> loaded(const std::string& json) {
    // The 0 is keepFont, so a font file named in the JSON is stored and not opened.
    auto builder = std::make_unique<TextBuilder>(0);
    builder->loadProperties(parseJson(json));
    return builder;
}

}  // namespace

TEST(TextBuilderProperties, FreshBuilderDefaults) {
    const TextBuilder b(1);
    EXPECT_EQ(b.keepFont(), 1);
    EXPECT_FLOAT_EQ(b.fontSize(), 20.0f);
    EXPECT_EQ(b.fillColor(), 0xFFFFFFFFu);
    EXPECT_EQ(b.strokeColor(), 0xFF000000u);
    EXPECT_EQ(b.strokeWidth(), 0.0);
    // Alpha is 0, so the default background is fully transparent.
    EXPECT_EQ(b.backgroundColor(), 0x00FFFFFFu);
    EXPECT_TRUE(b.autoLineHeight());
    EXPECT_EQ(b.maxCharacters(), 0xFFFFFFFFu);
    EXPECT_EQ(b.fillOverStroke(), 1);
    EXPECT_EQ(b.boxText(), 0);
    EXPECT_EQ(b.direction(), 0);
    EXPECT_EQ(b.align(), 0);
    EXPECT_FALSE(b.adapt() || b.fillBox() || b.boxCanvas() || b.areaBox());
    EXPECT_EQ(b.fontFace(), nullptr);
    EXPECT_TRUE(b.text().empty());
    EXPECT_EQ(TextBuilder("hello", 0).text(), "hello");
}

TEST(TextBuilderProperties, CopyTakesTheStyleOnly) {
    TextBuilder source("text", 1);
    // Type 2 with an area gives the box 1, 2, 30, 40 and turns areaBox on. The font names and the
    // limit of 3 are there to show that a copy leaves them behind.
    source.loadProperties(parseJson(R"({"font": "PS", "font_family": "Fam", "font_style": "Bold",
        "font_file": "/f.ttf", "max": 3, "type": 2, "area": [1, 2, 30, 40]})"));
    source.setAdapt(true, true);
    source.setBoxText(1);
    source.setMaxSize(7, 8);
    source.setCharacterSpace(50);
    // Has to follow setAdapt(true, ...), which turns automatic line height on. The other way
    // round, the copy would have no fixed line height to show.
    source.setLineHeight(33);
    source.setFontSize(31.5f);
    source.setFillColor(0x11223344u);
    source.setBackgroundColor(0x55667788u);
    source.setDirection(1);
    source.setAlign(2);
    source.setStrokeWidth(2.5f);
    source.setStrokeColor(0x99AABBCCu);
    source.setFillOverStroke(0);
    source.setBoxCanvas(true);
    // Both must be on in the source, or finding them off in the copy would prove nothing.
    ASSERT_TRUE(source.areaBox() && source.fillBox());

    const TextBuilder copy(source);
    EXPECT_EQ(copy.keepFont(), 1);
    EXPECT_TRUE(copy.adapt());
    EXPECT_EQ(copy.boxText(), 1);
    EXPECT_EQ(copy.maxWidth(), 7);
    EXPECT_EQ(copy.maxHeight(), 8);
    EXPECT_EQ(copy.boxX(), 1);
    EXPECT_EQ(copy.boxHeight(), 40);
    EXPECT_EQ(copy.characterSpace(), 50);
    EXPECT_EQ(copy.lineHeight(), 33);
    EXPECT_FALSE(copy.autoLineHeight());
    EXPECT_FLOAT_EQ(copy.fontSize(), 31.5f);
    EXPECT_EQ(copy.fillColor(), 0x11223344u);
    EXPECT_EQ(copy.backgroundColor(), 0x55667788u);
    EXPECT_EQ(copy.direction(), 1);
    EXPECT_EQ(copy.align(), 2);
    EXPECT_DOUBLE_EQ(copy.strokeWidth(), 2.5);
    EXPECT_EQ(copy.strokeColor(), 0x99AABBCCu);
    EXPECT_EQ(copy.fillOverStroke(), 0);
    EXPECT_TRUE(copy.boxCanvas());
    // Not style: left at the defaults.
    EXPECT_TRUE(copy.text().empty() && copy.fontName().empty() && copy.fontFamily().empty() &&
                copy.fontStyle().empty() && copy.fontFile().empty());
    EXPECT_FALSE(copy.fillBox() || copy.areaBox());
    EXPECT_EQ(copy.maxCharacters(), 0xFFFFFFFFu);
    EXPECT_EQ(copy.fontFace(), nullptr);
}

TEST(TextBuilderProperties, SettersAndFontNames) {
    TextBuilder b(0);
    // The first argument also switches automatic line height, off here and on in the next call,
    // until setLineHeight() fixes a height and turns it off again.
    b.setAdapt(false, false);
    EXPECT_FALSE(b.autoLineHeight());
    b.setAdapt(true, false);
    EXPECT_TRUE(b.autoLineHeight());
    b.setLineHeight(12);
    EXPECT_FALSE(b.autoLineHeight());

    b.loadProperties(
        parseJson(R"({"font": "DejaVuSans", "font_family": "DejaVu Sans", "font_style": "Book"})"));
    // keepFont 0: the file is only stored; empty family and style keep theirs.
    EXPECT_TRUE(b.setFont("/some/font.ttf", "", ""));
    EXPECT_EQ(b.fontFile(), "/some/font.ttf");
    EXPECT_EQ(b.fontFamily(), "DejaVu Sans");
    EXPECT_EQ(b.fontName(), "DejaVuSans");
    EXPECT_TRUE(b.setFont("/other.ttf", "", "Bold"));
    EXPECT_EQ(b.fontStyle(), "Bold");
    EXPECT_EQ(b.fontFamily(), "DejaVu Sans");
    // A new style drops the old PostScript name, which belonged to the Book face. The call before
    // gave neither family nor style and kept it.
    EXPECT_TRUE(b.fontName().empty());

    // The arguments are alpha, red, green and blue. Each is scaled by 255 and cut, not rounded:
    // 0.5 gives 127.5, so 0x7F, and 0.999 gives 254.7, so 0xFE. Values outside 0 to 1 are clamped,
    // so 2 becomes 0xFF and -1 becomes 0.
    EXPECT_EQ(TextBuilder::packArgb(1, 1, 0.5f, 0), 0xFFFF7F00u);
    EXPECT_EQ(TextBuilder::packArgb(0.5f, 0, 1, 0.999f), 0x7F00FFFEu);
    EXPECT_EQ(TextBuilder::packArgb(2, -1, 0, 0), 0xFF000000u);
    // One, two and three bytes make three characters. Counting stops at a zero byte, and
    // continuation bytes with no lead byte count as nothing.
    EXPECT_EQ(TextBuilder::utf8Length("a\xC3\xA9\xE4\xB8\xAD"), 3);
    EXPECT_EQ(TextBuilder::utf8Length(std::string("ab\0cd", 5)), 2);
    EXPECT_EQ(TextBuilder::utf8Length("\x80\x80"), 0);
}

TEST(TextBuilderProperties, PropertyJsonForms) {
    const struct {
        const char* json;
        float width;
        float size;
        int fillOverStroke;
    } strokes[] = {
        {R"({"width": 0.05})", 0, 20, 1},
        {R"({"width": 0.1})", 0.1f, 20, 1},
        {R"({"width": 2})", 2, 20, 1},
        {R"({"width": "2"})", 0, 20, 1},
        {R"({"size": 24.5})", 0, 20, 1},
        {R"({"size": 24})", 0, 24, 1},
        {R"({"size": "24", "strokeOverFill": true})", 0, 20, 0},
        {R"({"strokeOverFill": false})", 0, 20, 1},
        {R"({"strokeOverFill": 1})", 0, 20, 1},
    };
    // A width of 0.05 is ignored while 0.1 is taken, a size must be a whole number, and numbers
    // given as strings are ignored. strokeOverFill is stored the other way round, and only a real
    // true changes it: fillOverStroke goes from 1 to 0.
    for (const auto& c : strokes) {
        const auto b = loaded(c.json);
        EXPECT_FLOAT_EQ(static_cast<float>(b->strokeWidth()), c.width) << c.json;
        EXPECT_FLOAT_EQ(b->fontSize(), c.size) << c.json;
        EXPECT_EQ(b->fillOverStroke(), c.fillOverStroke) << c.json;
    }

    const struct {
        const char* json;
        uint32_t fill;
        uint32_t stroke;
    } colours[] = {
        {R"({"fill": "#80FF0000", "stroke": "#0F0"})", 0x80FF0000u, 0xFF00FF00u},
        {R"({"fill": "#12345", "stroke": "00FF00"})", 0xFFFFFFFFu, 0xFFFFFFFFu},
        {R"({"fill": 255, "stroke": null})", 0xFFFFFFFFu, 0xFF000000u},
        {R"({"fill": "#8F00"})", 0x88FF0000u, 0xFF000000u},
    };
    // Short forms double each digit, so #0F0 is 00FF00 with full alpha and #8F00 is 88FF0000. A
    // string that is no colour gives white, even for the stroke, whose default is black; a value
    // that is no string leaves the default.
    for (const auto& c : colours) {
        const auto b = loaded(c.json);
        EXPECT_EQ(b->fillColor(), c.fill) << c.json;
        EXPECT_EQ(b->strokeColor(), c.stroke) << c.json;
    }

    const auto all = loaded(R"({"default": "a\u0000b", "max": 5, "line_height": 30, "character_space": -50,
        "font": "PS", "font_family": "F", "font_style": "S", "font_file": "/x.ttf", "align": 2, "direction": 1,
        "box_text": true, "adapt": true, "unknown": [1], "align": "2"})");
    // The zero byte inside the string survives, so the text is three bytes long.
    EXPECT_EQ(all->text(), std::string("a\0b", 3));
    EXPECT_EQ(all->maxCharacters(), 5u);
    EXPECT_EQ(all->lineHeight(), 30);
    // Still off although adapt follows line_height in the JSON, so the adapt key does not turn
    // automatic line height back on as setAdapt(true, ...) does.
    EXPECT_FALSE(all->autoLineHeight());
    EXPECT_EQ(all->characterSpace(), -50);
    EXPECT_EQ(all->fontName() + all->fontFamily() + all->fontStyle() + all->fontFile(), "PSFS/x.ttf");
    // The second align is a string and does not disturb the 2 read before it.
    EXPECT_EQ(all->align(), 2);
    EXPECT_EQ(all->direction(), 1);
    EXPECT_EQ(all->boxText(), 1);
    EXPECT_TRUE(all->adapt());
    // true is stored as 1, but a number is kept as it is.
    EXPECT_EQ(loaded(R"({"box_text": 2, "max": -1})")->boxText(), 2);
    EXPECT_EQ(loaded(R"({"max": -1})")->maxCharacters(), 0xFFFFFFFFu);
    EXPECT_EQ(loaded(R"({"max": 1.5, "box_text": "1"})")->maxCharacters(), 0xFFFFFFFFu);

    // Applied over earlier settings: keys not present change nothing.
    TextBuilder over(0);
    over.setFillColor(0x01020304u);
    over.loadProperties(parseJson(R"({"size": 40})"));
    EXPECT_EQ(over.fillColor(), 0x01020304u);
    // A root that is no object is ignored, so the size stays 40.
    over.loadProperties(parseJson("[1, 2]"));
    EXPECT_FLOAT_EQ(over.fontSize(), 40.0f);
}

TEST(TextBuilderProperties, BoxFormsByType) {
    const struct {
        const char* json;
        int x, y, width, height;
        bool areaBox;
    } cases[] = {
        {R"({"editSize": [1, 2, 300, 400]})", 1, 2, 300, 400, false},
        {R"({"type": 3, "bound": [5, 6, 7, 8]})", 5, 6, 7, 8, false},
        {R"({"type": 3, "bound": [5, 6, 7]})", 0, 0, 0, 0, false},
        {R"({"type": 3, "bound": [5, 6, 7.5, 8]})", 0, 0, 0, 0, false},
        {R"({"type": 3, "area": [5, 6, 7, 8]})", 0, 0, 0, 0, false},
        {R"({"type": 2, "editSize": [300, 400, 9, 9], "area": [1, 2, 3, 4]})", 0, 0, 300, 400, false},
        {R"({"area": [1, 2, 3, 4], "type": 2, "editSize": [300, 400]})", 0, 0, 300, 400, false},
        {R"({"type": 2, "area": [1, 2, 3, 4]})", 1, 2, 3, 4, true},
        {R"({"type": 2, "area": [1, 2, "3", 4]})", 0, 0, 0, 0, false},
        {R"({"type": 2, "bound": [1, 2, 3, 4]})", 0, 0, 0, 0, false},
        {R"({"type": 1, "editSize": [1, 2, 3, 4]})", 0, 0, 0, 0, false},
        {R"({"type": "2", "editSize": [1, 2, 3, 4]})", 1, 2, 3, 4, false},
        {R"({"editSize": "1, 2, 3, 4", "bound": {"x": 1}})", 0, 0, 0, 0, false},
    };
    // Type 3 reads only bound and type 2 only editSize or area, while type 1 reads none of them.
    // With no usable type, editSize is x, y, width and height; under type 2 its first two numbers
    // are the width and height and the box starts at 0, 0. There editSize beats area whatever the
    // order of the keys. One missing or non-integer number drops the whole box, and a dropped area
    // leaves areaBox off.
    for (const auto& c : cases) {
        const auto b = loaded(c.json);
        EXPECT_EQ(b->boxX(), c.x) << c.json;
        EXPECT_EQ(b->boxY(), c.y) << c.json;
        EXPECT_EQ(b->boxWidth(), c.width) << c.json;
        EXPECT_EQ(b->boxHeight(), c.height) << c.json;
        EXPECT_EQ(b->areaBox(), c.areaBox) << c.json;
    }
    // An area over a box that already has a size marks the area but keeps the box.
    TextBuilder sized(0);
    sized.setBox(10, 20, 30, 40);
    sized.loadProperties(parseJson(R"({"type": 2, "area": [1, 2, 3, 4]})"));
    // Differs from an editSize in the same JSON, which keeps areaBox off.
    EXPECT_TRUE(sized.areaBox());
    EXPECT_EQ(sized.boxX(), 10);
    EXPECT_EQ(sized.boxWidth(), 30);
}
