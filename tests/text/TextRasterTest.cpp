/*
 * Checks the pixels TextBuilder produces: the image from buildImage(), the glyph atlas from
 * layout(), files written by saveImage() and images made from JSON properties by renderImage().
 * Most tests set up a builder, paint, and then count or locate ink by reading pixels as 32-bit
 * words with alpha in the top byte, followed by red, green and blue. Expected sizes come from the
 * layout entries and font metrics of the same text, so painting is held to agree with layout.
 * Shrinking to fit is watched through an observer that notes the font sizes tried. Saved files are
 * read back with FreeImage.
 */
#include <FreeImage.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Render/text/TextBuilder.h"
#include "Render/text/TextLayoutObserver.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

using namespace KYVideoEngine::Core;

namespace {

const std::string kSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// An EXPECT is used since gtest's ASSERT macros do not compile in a function that returns a value.
// A wrong font path therefore marks the test as failed but does not stop it here.
std::unique_ptr<TextBuilder> sans(const std::string& text, float size = 20.0f) {
    auto builder = std::make_unique<TextBuilder>(text, 1);
    EXPECT_TRUE(builder->setFont(kSans, "", ""));
    builder->setFontSize(size);
    return builder;
}

// Collects the font sizes in the order the builder tries them. The sizes pile up over several
// layouts, so clear the list or use a new recorder before the next comparison. The builder is
// given its address, so it must live through the layouts it watches.
class SizeRecorder : public TextLayoutObserver {
public:
    void layoutTried(float size) override { sizes.push_back(size); }
    std::vector<float> sizes;
};

struct Census {
    size_t inked = 0;    // alpha > 0
    size_t exact = 0;    // equal to the colour asked for
    size_t foreign = 0;  // any pixel of another hue
    uint64_t alphaSum = 0;
};

// Counts against an opaque colour given as its red, green and blue bytes
// (premultiplied pixels scale them by alpha).
Census census(const TextImage& image, uint32_t colour) {
    Census c;
    for (uint32_t y = 0; y < image.height(); ++y) {
        for (uint32_t x = 0; x < image.width(); ++x) {
            const uint32_t p = image.pixel(x, y);
            // Alpha is the same for straight and premultiplied pixels, so alpha sums can be
            // compared between the two kinds.
            const uint32_t a = p >> 24;
            c.alphaSum += a;
            if (a == 0) continue;
            ++c.inked;
            // The whole word has to match, alpha included. Antialiased edge pixels count as inked
            // but not as exact, which makes this a count of fully covered pixels.
            if (p == colour) ++c.exact;
        }
    }
    return c;
}

// Expects a 32-bit bitmap, because it steps four bytes per pixel; the JPEG files below have 24
// bits and are not passed in. FreeImage stores rows bottom up, which makes no difference to a sum,
// and FI_RGBA_ALPHA gives the place of the alpha byte on the platform.
uint64_t alphaSum(FIBITMAP* bitmap) {
    uint64_t sum = 0;
    for (unsigned y = 0; y < FreeImage_GetHeight(bitmap); ++y) {
        const BYTE* row = FreeImage_GetScanLine(bitmap, static_cast<int>(y));
        for (unsigned x = 0; x < FreeImage_GetWidth(bitmap); ++x) sum += row[4 * x + FI_RGBA_ALPHA];
    }
    return sum;
}

}  // namespace

TEST(TextRaster, ImageSizeAndOriginFollowTheBoundsAndTheStroke) {
    auto plain = sans("Hi", 40);
    std::vector<TextBuilder::LayoutData> entries;
    plain->layout(&entries);
    ASSERT_EQ(entries.size(), 2u);
    // The text starts at x = 0, so the right edge of its last cell is the width of the bounds.
    const float boundsWidth = entries[1].layoutRect.right();
    const float boundsHeight = entries[0].layoutRect.height();
    const float ascent = plain->fontMetrics().ascent;

    Vec2 origin;
    const auto image = plain->buildImage(&origin, true);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width(), static_cast<uint32_t>(std::ceil(boundsWidth)));
    EXPECT_EQ(image->height(), static_cast<uint32_t>(std::ceil(boundsHeight)));
    // Rows follow each other without padding, four bytes to a pixel.
    EXPECT_EQ(image->stride(), image->width() * 4);
    EXPECT_NEAR(origin.x(), 0.0f, 1e-4);
    // The origin is the start of the baseline as seen from the image's top left corner, hence one
    // ascent down.
    EXPECT_NEAR(origin.y(), ascent, 1e-4);

    plain->setStrokeWidth(2.0f);
    const auto stroked = plain->buildImage(&origin, true);
    ASSERT_NE(stroked, nullptr);
    // A stroke of 2 adds a margin of 2 on every side: 4 to the width and height, and 2 to both
    // parts of the origin.
    EXPECT_EQ(stroked->width(), static_cast<uint32_t>(std::ceil(boundsWidth + 4)));
    EXPECT_EQ(stroked->height(), static_cast<uint32_t>(std::ceil(boundsHeight + 4)));
    EXPECT_NEAR(origin.x(), 2.0f, 1e-4);
    EXPECT_NEAR(origin.y(), ascent + 2.0f, 1e-4);
}

TEST(TextRaster, FillStrokeAndAlpha) {
    auto text = sans("HOH", 48);
    text->setFillColor(0xFFFF0000u);
    const auto filled = text->buildImage(nullptr, true);
    ASSERT_NE(filled, nullptr);
    const Census fill = census(*filled, 0xFFFF0000u);
    EXPECT_GT(fill.exact, 300u);  // the inside of the strokes is solid red
    for (uint32_t y = 0; y < filled->height(); ++y) {
        for (uint32_t x = 0; x < filled->width(); ++x) {
            const uint32_t p = filled->pixel(x, y);
            // Green and blue must be zero in every pixel, the antialiased edges included.
            EXPECT_EQ(p & 0xFFFFu, 0u);
            EXPECT_EQ((p >> 16) & 0xFFu, p >> 24);  // premultiplied red
        }
    }

    // The outline first, the fill over it; then the other way round.
    text->setStrokeColor(0xFF0000FFu);
    text->setStrokeWidth(4.0f);
    const auto under = text->buildImage(nullptr, true);
    // The fill lies on top by default; 0 paints the stroke last.
    text->setFillOverStroke(0);
    const auto over = text->buildImage(nullptr, true);
    ASSERT_NE(under, nullptr);
    ASSERT_NE(over, nullptr);
    const Census blueUnder = census(*under, 0xFF0000FFu);
    const Census blueOver = census(*over, 0xFF0000FFu);
    EXPECT_GT(blueUnder.exact, 0u);
    // A stroke painted last also covers the rim of the fill, so pure blue grows and pure red
    // shrinks. With the fill on top, the part of the outline outside the letters remains, which is
    // enough to raise the alpha sum above that of the plain fill.
    EXPECT_GT(blueOver.exact, blueUnder.exact);
    EXPECT_GT(census(*under, 0xFFFF0000u).exact, census(*over, 0xFFFF0000u).exact);
    EXPECT_GT(blueUnder.alphaSum, fill.alphaSum);

    // A half-transparent fill: premultiplied or straight.
    auto faint = sans("HOH", 48);
    faint->setFillColor(0x80FF0000u);
    const auto premultiplied = faint->buildImage(nullptr, true);
    const auto straight = faint->buildImage(nullptr, false);
    // Premultiplying gives a red of 255 x 128 / 255 = 128, or 0x80. Text and size are those of the
    // opaque fill, so the number of fully covered pixels must be the same.
    EXPECT_EQ(census(*premultiplied, 0x80800000u).exact, fill.exact);
    EXPECT_EQ(census(*straight, 0x80FF0000u).exact, fill.exact);
    for (uint32_t y = 0; y < straight->height(); ++y) {
        for (uint32_t x = 0; x < straight->width(); ++x) {
            const uint32_t p = straight->pixel(x, y);
            // Transparent pixels have no colour to check. In the others straight red stays at full
            // strength however thin the coverage, with one level of room for rounding.
            if (p >> 24) {
                EXPECT_GE((p >> 16) & 0xFFu, 254u);
            }
        }
    }
}

TEST(TextRaster, ShrinkToFitTriesTheSizesOfItsRule) {
    SizeRecorder fits;
    auto easy = sans("Hi");
    easy->setLayoutObserver(&fits);
    easy->setBoxText(1);
    easy->setBox(0, 0, 300, 100);
    easy->setAdapt(true, false);
    ASSERT_NE(easy->buildImage(nullptr, true), nullptr);
    // The text fits at its own size, so a single try is recorded.
    EXPECT_EQ(fits.sizes, std::vector<float>{20.0f});

    // The first try never exceeds the box's cross size; fillBox starts there.
    SizeRecorder capped;
    easy->setLayoutObserver(&capped);
    easy->setFontSize(100);
    easy->setBox(0, 0, 1000, 40);
    easy->buildImage(nullptr, true);
    // The try starts at the smaller of font size 100 and box height 40.
    EXPECT_EQ(capped.sizes, std::vector<float>{40.0f});
    SizeRecorder filled;
    easy->setLayoutObserver(&filled);
    easy->setFontSize(20);
    easy->setBox(0, 0, 1000, 60);
    easy->setAdapt(true, true);
    easy->layout(nullptr);
    // With the second flag set the start is the box height of 60, although the font size is 20.
    EXPECT_EQ(filled.sizes, std::vector<float>{60.0f});
    SizeRecorder across;
    easy->setLayoutObserver(&across);
    easy->setDirection(1);
    easy->setBox(0, 0, 30, 600);
    easy->layout(nullptr);
    // For vertical text the cross size is the box width, 30 here. The fill flag is still set from
    // the step before.
    EXPECT_EQ(across.sizes, std::vector<float>{30.0f});

    // A hundred line feeds never fit: 10 % smaller (at least a pixel) each
    // time, until the size would be 1 or less; then the blank box.
    SizeRecorder never;
    auto tall = sans(std::string(100, '\n') + "A", 80);
    tall->setLayoutObserver(&never);
    tall->setBoxText(1);
    tall->setBox(0, 0, 30, 40);
    tall->setAdapt(true, false);
    tall->setBackgroundColor(0xFF123456u);
    const auto blank = tall->buildImage(nullptr, false);
    std::vector<float> expected;
    // The loop repeats the shrinking rule in float, because the lists are later compared for exact
    // equality; plain size - m could round differently. From 40 the step is 4, giving 36, then
    // 32.4 and 29.16. Below 10 a tenth would be less than a pixel, so the step becomes 1.
    for (float size = 40.0f; size > 1.0f;) {
        expected.push_back(size);
        const float m = std::max(0.1f * size, 1.0f);
        size *= (size - m) / size;
    }
    ASSERT_GE(never.sizes.size(), 4u);
    EXPECT_FLOAT_EQ(never.sizes[1], 36.0f);
    EXPECT_FLOAT_EQ(never.sizes[2], 32.4f);
    EXPECT_FLOAT_EQ(never.sizes[3], 29.16f);
    EXPECT_EQ(never.sizes, expected);
    // Steps of one pixel near the end mean that the last size tried lies above 1 and at most at 2.
    EXPECT_LE(never.sizes.back(), 2.0f);
    ASSERT_NE(blank, nullptr);
    EXPECT_EQ(blank->width(), 30u);
    EXPECT_EQ(blank->height(), 40u);
    EXPECT_EQ(blank->pixel(3, 3), 0xFF123456u);
    // The recorder appends, so it is emptied before layout() runs; that path must try the same
    // sizes as buildImage().
    never.sizes.clear();
    EXPECT_EQ(tall->layout(nullptr), nullptr);
    EXPECT_EQ(never.sizes, expected);
}

TEST(TextRaster, GlyphAtlasLayout) {
    auto five = sans("ABCDE");
    std::vector<TextBuilder::LayoutData> entries;
    const auto atlas = five->layout(&entries);
    ASSERT_NE(atlas, nullptr);
    ASSERT_EQ(entries.size(), 5u);
    const FontMetrics& m = five->fontMetrics();
    const double rowHeight = static_cast<double>(m.ascent) + m.yMax;
    // Three columns, two rows.
    EXPECT_EQ(atlas->height(), static_cast<uint32_t>(2 * std::ceil(rowHeight + 1)));
    double rowEnd = 0;
    // A gap of one pixel follows each cell, the last in the row included. The first row holds A, B
    // and C and sets the atlas width.
    for (size_t i = 0; i < 3; ++i) rowEnd += entries[i].cellSize.width + 1;
    EXPECT_EQ(atlas->width(), static_cast<uint32_t>(std::ceil(rowEnd)));
    for (size_t i = 0; i < 5; ++i) {
        // The second row starts at the unrounded row height plus 1, whereas the atlas height
        // rounds each row up before doubling.
        EXPECT_NEAR(entries[i].atlasRect.y(), i < 3 ? 0.0 : rowHeight + 1, 1e-3) << i;
        EXPECT_NEAR(entries[i].atlasRect.width(), entries[i].cellSize.width, 1e-3);
    }
    // D opens the second row, so E starts one D cell and a gap of one pixel to the right.
    EXPECT_NEAR(entries[4].atlasRect.x(), entries[3].cellSize.width + 1, 1e-3);
    // Coverage stays inside the cells, in the alpha byte only.
    size_t inked = 0;
    for (uint32_t y = 0; y < atlas->height(); ++y) {
        for (uint32_t x = 0; x < atlas->width(); ++x) {
            const uint32_t p = atlas->pixel(x, y);
            // Fill coverage uses the alpha byte. Red is kept for the stroke, which this text does
            // not have.
            EXPECT_EQ(p & 0x00FFFFFFu, 0u);
            if (!(p >> 24)) continue;
            ++inked;
            bool inside = false;
            // The test point is the pixel's centre. Cells have fractional edges, so a pixel of
            // tolerance is allowed around them.
            for (const auto& e : entries)
                inside = inside || e.atlasRect.inflated(1.0f).contains(Vec2(x + 0.5f, y + 0.5f));
            EXPECT_TRUE(inside) << x << ", " << y;
        }
    }
    // Without this count an empty atlas would pass the loop above.
    EXPECT_GT(inked, 200u);

    // Line feeds count toward the columns, and the last row may stay empty.
    auto feeds = sans("A\n\n\n\nBC");
    const auto sparse = feeds->layout(&entries);
    // The vector still held five entries from the first text. Layout replaces them instead of
    // appending.
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(sparse->height(), static_cast<uint32_t>(2 * std::ceil(rowHeight + 1)));

    // A thin stroke paints no stroke atlas; a real one fills the red byte and
    // widens the cells.
    auto thin = sans("AB");
    thin->setStrokeWidth(0.05f);
    const auto thinAtlas = thin->layout(&entries);
    bool red = false;
    for (uint32_t y = 0; y < thinAtlas->height(); ++y) {
        for (uint32_t x = 0; x < thinAtlas->width(); ++x) red = red || (thinAtlas->pixel(x, y) & 0x00FF0000u);
    }
    EXPECT_FALSE(red);
    thin->setStrokeWidth(2.0f);
    const auto thickAtlas = thin->layout(&entries);
    // The flag is still false from the check above, so any red found now comes from the thick
    // stroke.
    for (uint32_t y = 0; y < thickAtlas->height(); ++y) {
        for (uint32_t x = 0; x < thickAtlas->width(); ++x)
            red = red || (thickAtlas->pixel(x, y) & 0x00FF0000u);
    }
    EXPECT_TRUE(red);
    // The stroke adds 2 on either side of the atlas cell, while cellSize leaves it out. With the
    // gap of 1 the next cell starts 5 further on.
    EXPECT_NEAR(entries[0].atlasRect.width(), entries[0].cellSize.width + 4, 1e-3);
    EXPECT_NEAR(entries[1].atlasRect.x(), entries[0].cellSize.width + 5, 1e-3);

    // Nothing but line feeds: no atlas.
    auto onlyFeeds = sans("\n\n");
    EXPECT_EQ(onlyFeeds->layout(&entries), nullptr);
    // A layout without glyphs empties the list too, so no entries of the previous text are left
    // behind.
    EXPECT_TRUE(entries.empty());
    auto empty = sans("");
    kytest::LogCapture log;
    EXPECT_EQ(empty->layout(&entries), nullptr);
    EXPECT_TRUE(log.contains("text: font_size:20"));
}

TEST(TextRaster, SavesPngOrJpegByExtension) {
    kytest::TempDir dir;
    auto text = sans("Save me", 32);
    text->setStrokeWidth(1.5f);
    const auto image = text->buildImage(nullptr, true);
    ASSERT_NE(image, nullptr);
    // The file may hold straight or premultiplied colour; the alpha sum is the same either way.
    uint64_t expectedAlpha = 0;
    for (uint32_t y = 0; y < image->height(); ++y) {
        for (uint32_t x = 0; x < image->width(); ++x) expectedAlpha += image->pixel(x, y) >> 24;
    }
    // The last extension decides, whatever its case: e.png.jpeg becomes a JPEG. A name without one
    // gives a JPEG as well.
    const struct {
        const char* name;
        FREE_IMAGE_FORMAT format;
    } cases[] = {{"a.png", FIF_PNG},  {"b.Png", FIF_PNG},       {"c.PNG", FIF_PNG},
                 {"d.jpg", FIF_JPEG}, {"e.png.jpeg", FIF_JPEG}, {"noextension", FIF_JPEG}};
    for (const auto& c : cases) {
        const std::string path = dir.file(c.name);
        ASSERT_TRUE(text->saveImage(path, nullptr, 1)) << c.name;
        // FreeImage reads the signature in the file here, so this checks what was written and not
        // how the file is named.
        EXPECT_EQ(FreeImage_GetFileType(path.c_str(), 0), c.format) << c.name;
        FIBITMAP* loaded = FreeImage_Load(c.format, path.c_str(), 0);
        ASSERT_NE(loaded, nullptr) << c.name;
        EXPECT_EQ(FreeImage_GetWidth(loaded), image->width());
        EXPECT_EQ(FreeImage_GetHeight(loaded), image->height());
        if (c.format == FIF_PNG) {
            EXPECT_EQ(FreeImage_GetBPP(loaded), 32u);
            EXPECT_EQ(alphaSum(loaded), expectedAlpha);
        } else {
            // JPEG has no alpha channel, so there is no alpha sum to compare.
            EXPECT_EQ(FreeImage_GetBPP(loaded), 24u);
        }
        // A loaded bitmap belongs to the caller and has to be released. No ASSERT stands between
        // loading and this line, so it is reached for each file.
        FreeImage_Unload(loaded);
    }
    // A missing folder is not created; the call reports failure.
    EXPECT_FALSE(text->saveImage(dir.file("missing/folder/x.png"), nullptr, 1));
}

TEST(TextRaster, RenderImageFromProperties) {
    const std::string box = R"({"type": 2, "default": "Hi", "size": 30, "editSize": [200, 80], "width": 2})";
    // The origin starts at a value other than zero, so the later check shows that the call wrote
    // it.
    Vec2 origin(5, 5);
    const auto covering = TextBuilder::renderImage(box, kSans, &origin, 1);
    ASSERT_NE(covering, nullptr);
    // The image covers the box, stroke margin included.
    EXPECT_EQ(covering->width(), 204u);
    EXPECT_EQ(covering->height(), 84u);
    EXPECT_EQ(origin, Vec2(0, 0));

    // Point text: the anchor is minus "img_start", and the origin moves by it.
    const std::string anchored = R"({"default": "Hi", "size": 30, "img_start": [10, 20]})";
    const auto point = TextBuilder::renderImage(anchored, kSans, &origin, 0);
    ASSERT_NE(point, nullptr);
    // A plain builder with the same text and size supplies the origin within the image. It is
    // subtracted from the anchor, so y becomes -20 less the ascent.
    auto reference = sans("Hi", 30);
    Vec2 position;
    reference->buildImage(&position, true);
    EXPECT_NEAR(origin.x(), -10 - position.x(), 1e-4);
    EXPECT_NEAR(origin.y(), -20 - position.y(), 1e-4);
    // Box text: the anchor is minus the box origin, which leaves the cell top
    // of the first line (0.7 x size below the box top, less an ascent).
    const std::string boxed = R"({"default": "Hi", "box_text": 1, "bound": [7, 9, 300, 100], "a": [1, 1]})";
    ASSERT_NE(TextBuilder::renderImage(boxed, kSans, &origin, 0), nullptr);
    // The properties name no size, so 20 applies. The box origin of 7 and 9 cancels out: the cell
    // top at 9 + 14 - ascent, less 9, leaves 14 - ascent.
    auto at20 = sans("Hi", 20);
    at20->layout(nullptr);
    EXPECT_NEAR(origin.x(), 0.0f, 1e-4);
    EXPECT_NEAR(origin.y(), 14.0f - at20->fontMetrics().ascent, 1e-3);

    // Broken JSON and a root that is not an object both give null. An empty text is valid and
    // gives the blank image, 50 wide, even without an origin to fill.
    EXPECT_EQ(TextBuilder::renderImage(std::string("{broken"), kSans, &origin, 0), nullptr);
    EXPECT_EQ(TextBuilder::renderImage(std::string("[1]"), kSans, &origin, 0), nullptr);
    EXPECT_EQ(TextBuilder::renderImage(std::string(R"({"default": ""})"), kSans, nullptr, 0)->width(), 50u);
}

TEST(TextRaster, PaintsWhereTheLayoutPutsTheGlyphs) {
    // Ink columns of box text on a canvas of the box's size, by alignment.
    const struct {
        // Align 0 is left, 1 right and 2 centred on a canvas 200 wide. The ranges leave room for
        // the blank space beside the glyph, which the ink does not reach.
        int align;
        uint32_t minLeft, maxLeft, minRight, maxRight;
    } cases[] = {{0, 0, 4, 0, 40}, {1, 160, 200, 195, 200}, {2, 80, 100, 100, 120}};
    for (const auto& c : cases) {
        const std::string json =
            R"({"type": 2, "default": "I", "size": 40, "editSize": [200, 100], "align": )" +
            std::to_string(c.align) + "}";
        const auto image = TextBuilder::renderImage(json, kSans, nullptr, 1);
        ASSERT_NE(image, nullptr);
        // These starting values make a blank image fail for each alignment: left stays at 200, too
        // far for 0 and 2, and right stays at 0, too small for 1.
        uint32_t left = image->width(), right = 0;
        for (uint32_t y = 0; y < image->height(); ++y) {
            for (uint32_t x = 0; x < image->width(); ++x) {
                if (image->pixel(x, y) >> 24) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        }
        EXPECT_GE(left, c.minLeft) << c.align;
        EXPECT_LE(left, c.maxLeft) << c.align;
        EXPECT_GE(right, c.minRight) << c.align;
        EXPECT_LE(right, c.maxRight) << c.align;
    }

    // Vertical text reads downward: the first character's ink sits above the
    // second's.
    auto vertical = sans("-I", 40);
    vertical->setDirection(1);
    const auto image = vertical->buildImage(nullptr, true);
    ASSERT_NE(image, nullptr);
    uint64_t top = 0, bottom = 0;
    // The conditional picks one of the two counters, and the alpha is added to it: the top third
    // of the rows goes to one, the rest to the other.
    for (uint32_t y = 0; y < image->height(); ++y) {
        for (uint32_t x = 0; x < image->width(); ++x)
            (y < image->height() / 3 ? top : bottom) += image->pixel(x, y) >> 24;
    }
    EXPECT_GT(top, 0u);
    // A hyphen has much less ink than an I, so with the hyphen first the lower part must outweigh
    // the top.
    EXPECT_GT(bottom, top);
}
