// Painting of TextBuilder: the CPU text image, its saving, and the glyph
// atlas of the GPU path.
#include <algorithm>
#include <cmath>

#include "Render/Core/MathUtils.h"
#include "Render/log/corelog.h"
#include "Render/text/GlyphShaper.h"
#include "Render/text/TextBuilder.h"
#include "Render/text/TextImageFile.h"
#include "Render/text/TextRaster.h"

namespace KYVideoEngine::Core {
namespace {

// Colour bytes of zero leave only coverage in the alpha byte, which frees the red byte of the
// atlas for the stroke.
constexpr uint32_t kOpaqueBlack = 0xFF000000u;

// The size of a blank image: the box side, else the point-text limit, else 50.
int blankSide(int32_t boxSide, int32_t limit) {
    if (boxSide > 0) return boxSide;
    if (limit > 0) return limit;
    return 50;
}

std::unique_ptr<TextImage> imageOf(const TextRaster& raster) {
    return std::make_unique<TextImage>(static_cast<uint32_t>(raster.width()),
                                       static_cast<uint32_t>(raster.height()),
                                       static_cast<uint32_t>(raster.stride()), raster.pixels());
}

Affine rotation90() {
    // +90 degrees with y down: (x, y) -> (-y, x).
    return Affine(0.0f, 1.0f, -1.0f, 0.0f, 0.0f, 0.0f);
}

}  // namespace

// The face of one build: the builder's own, or one loaded for the build,
// which the builder keeps with keepFont 1 and which goes with the build
// otherwise.
class TextBuilder::FaceScope {
public:
    // If loading fails, face() stays null, and callers test it before making a shaper. They also
    // declare the scope ahead of the shaper, so an owned face is destroyed after the shaper that
    // uses its handle.
    explicit FaceScope(TextBuilder& builder) {
        if (builder.mFontFace) {
            mFace = builder.mFontFace.get();
            return;
        }
        auto loaded =
            loadFontFace(builder.mFontFile, builder.mFontName, builder.mFontFamily, builder.mFontStyle);
        if (!loaded) return;
        if (builder.mKeepFont == 1) {
            builder.mFontFace = std::move(loaded);
            mFace = builder.mFontFace.get();
        } else {
            mOwned = std::move(loaded);
            mFace = mOwned.get();
        }
    }

    FontFace* face() const { return mFace; }

private:
    FontFace* mFace = nullptr;
    std::unique_ptr<FontFace> mOwned;
};

// Calls step until it returns something other than 0. Only box text is retried; for anything else
// step runs once with the plain settings, and a 0 from it reaches the caller as a failure.
template <typename Step>
int TextBuilder::runAdaptLoop(Step&& step) {
    if (!(mAdapt && mBoxText == 1)) {
        return step(mFontSize, static_cast<float>(mCharacterSpace), static_cast<float>(mLineHeight),
                    mStrokeWidth);
    }
    // The side across which lines stack: the height, or the width for vertical text. With mFillBox
    // the search starts there, even above mFontSize; otherwise mFontSize is the upper bound.
    const float side = mDirection != 0 ? unsignedSide(mBox.width) : unsignedSide(mBox.height);
    float size = mFillBox ? side : std::min(mFontSize, side);
    float space = static_cast<float>(mCharacterSpace);
    float advance = static_cast<float>(mLineHeight);
    float stroke = mStrokeWidth;
    int result = 0;
    do {
        result = step(size, space, advance, stroke);
        if (result != 0) break;
        // At least 10 % and at least one pixel smaller each time.
        const float m = std::max(0.1f * size, 1.0f);
        // Size 50 drops by 5 to 45, and size 8 drops by 1 to 7. Spacing, line height and stroke
        // shrink by the same factor, which keeps the proportions. The division cannot meet a size
        // of 0, because layoutCharacters answers that with -1 and the loop has ended.
        const float factor = (size - m) / size;
        size *= factor;
        space *= factor;
        advance *= factor;
        stroke *= factor;
    } while (size > 1.0f);
    // Still 0 when even the smallest size tried did not fit.
    return result;
}

// Text that cannot be laid out does not give null but a plain background image. Null means that no
// face could be had or no image could be created.
std::unique_ptr<TextImage> TextBuilder::buildImage(Vec2* origin, bool premultiplied) {
    FaceScope scope(*this);
    if (!scope.face()) return nullptr;
    GlyphShaper shaper(scope.face()->handle());
    TextRaster image;
    Vec2 layoutOrigin(0.0f, 0.0f);
    const int result = runAdaptLoop([&](float size, float space, float advance, float stroke) {
        return cache(shaper, image, layoutOrigin, size, space, advance, stroke);
    });
    if (result != 1) clearToBackground(image);
    // Stays (0, 0) for a background image and for a canvas the size of the box, since cache sets
    // it only for an image cut to the text.
    if (origin) *origin = layoutOrigin;
    if (image.isEmpty()) return nullptr;
    if (result == 1 && !premultiplied) image.unpremultiply();
    return imageOf(image);
}

void TextBuilder::clearToBackground(TextRaster& image) const {
    if (!image.create(blankSide(mBox.width, mMaxWidth), blankSide(mBox.height, mMaxHeight))) return;
    image.fillAll(mBackgroundColor);
}

// One try at the CPU image: lay out, align, choose the image size, then paint. Results are those
// of layoutCharacters, and the image is reset first so that a failed try leaves nothing of the one
// before.
int TextBuilder::cache(GlyphShaper& shaper, TextRaster& image, Vec2& origin, float size, float characterSpace,
                       float lineHeight, float strokeWidth) {
    image.reset();
    LayoutPass pass;
    const int laidOut = layoutCharacters(shaper, size, characterSpace, lineHeight, false, pass);
    if (laidOut != 1) return laidOut;
    // Text made only of line feeds lays out well but has nothing to paint.
    if (pass.entries.empty()) return -1;
    alignLines(pass);

    const double s = strokeWidth;
    const Rect& bounds = pass.textBounds;
    const bool vertical = mDirection == 1;
    const double boxWidth = unsignedSide(mBox.width);
    const double boxHeight = unsignedSide(mBox.height);
    double width, height;
    // An area box keeps its offset inside the image and gets the stroke width once: x 10, width
    // 100 and stroke 2 give 112. Without the offset the stroke is counted on both sides, giving
    // 104.
    if (mBoxCanvas && mAreaBox) {
        width = std::ceil(std::max(mBox.x, 0) + boxWidth + s);
        height = std::ceil(std::max(mBox.y, 0) + boxHeight + s);
    } else if (mBoxCanvas) {
        width = std::ceil(boxWidth + 2.0 * s);
        height = std::ceil(boxHeight + 2.0 * s);
    } else if (!vertical) {
        width = std::ceil(bounds.width() + 2.0 * s);
        height = std::ceil(bounds.height() + 2.0 * s);
    } else {
        width = std::ceil(bounds.height() + 2.0 * s);
        height = std::ceil(bounds.width() + 2.0 * s);
    }
    // An image past the size caps does not fit: shrink-to-fit tries smaller.
    if (!image.create(width, height)) return mAdapt ? 0 : -1;

    // Brings the top left of the text bounds to (s, s), which leaves room for the stroke at that
    // edge.
    const float tx = static_cast<float>(s - bounds.x());
    const float ty = static_cast<float>(s - bounds.y());
    Affine transform;
    if (!mBoxCanvas) {
        if (!vertical) {
            origin.set(tx, ty);
            transform.makeTranslation(tx, ty);
        } else {
            // Where the layout point (0, 0) lands after the three steps below: move, turn, then
            // move right by the image width, because the turn sends the text to negative x. With
            // width 60, bounds.y -20 and stroke 2 its x is 38.
            origin.set(static_cast<float>(image.width() + bounds.y() - s), tx);
            transform.makeTranslation(tx, ty);
            transform.concat(rotation90());
            transform.concat(Affine().makeTranslation(static_cast<float>(image.width()), 0.0f));
        }
    } else {
        const Rect& ink = pass.inkBounds;
        const Vec2& frameOrigin = pass.frame.origin;
        // Ink that sticks out of the frame to the left or top pushes everything in by that amount:
        // 3 pixels over the left edge move the text by the stroke width plus 3. Ink inside the
        // frame adds nothing.
        transform.makeTranslation(static_cast<float>(s - std::min(0.0f, ink.x() - frameOrigin.x())),
                                  static_cast<float>(s - std::min(0.0f, ink.y() - frameOrigin.y())));
        if (vertical) transform.concat(rotation90());
        // The layout accepted lines by their baseline, so the ink of the last one can still reach
        // below the frame.
        if (mBoxText != 0 && ink.bottom() > frameOrigin.y() + pass.frame.height) {
            if (mAdapt) return 0;
            // Without shrinking, the line that does not fit goes (unless it is the only one).
            const auto lines = groupLines(pass.entries);
            if (lines.size() > 1) {
                // Entries are in line order, so cutting at the first index of the last group
                // removes just that line. Both lists are cut together to stay parallel.
                pass.entries.resize(lines.back().first);
                pass.characterOf.resize(lines.back().first);
            }
        }
    }

    const bool stroked = s > 0.0;
    for (size_t k = 0; k < pass.entries.size(); ++k) {
        const Rect& cell = pass.entries[k].layoutRect;
        const GlyphPath& path = pass.characters[pass.characterOf[k]].path;
        Affine placed = Affine().makeTranslation(cell.x(), cell.y());
        // concat applies its argument after what is already there, so the glyph first goes to its
        // cell and then through the transform of the whole layout.
        placed.concat(transform);
        // With the fill on top it covers the inner part of the stroke. Each character is finished
        // before the next begins, so a later one can paint over its neighbour.
        if (stroked && mFillOverStroke == 1) image.strokePath(path, placed, s, mStrokeColor);
        image.fillPath(path, placed, mFillColor);
        if (stroked && mFillOverStroke != 1) image.strokePath(path, placed, s, mStrokeColor);
    }
    return 1;
}

// A background image made after a failed layout is saved too, so true does not prove that text was
// painted.
bool TextBuilder::saveImage(const std::string& path, Vec2* origin, int premultiplied) {
    const auto image = buildImage(origin, premultiplied != 0);
    return image && saveTextImage(*image, path);
}

// The GPU counterpart of buildImage, but a failed layout gives null. The entries are then empty,
// because layoutGlyphAtlas clears them on each try and fills them only on success.
std::unique_ptr<TextImage> TextBuilder::layout(std::vector<LayoutData>* entries) {
    if (entries) entries->clear();
    if (mText.empty() || !(mFontSize > epsilon())) {
        logWarn("text:%s font_size:%f", mText.c_str(), static_cast<double>(mFontSize));
        return nullptr;
    }
    FaceScope scope(*this);
    if (!scope.face()) return nullptr;
    GlyphShaper shaper(scope.face()->handle());
    std::vector<LayoutData> scratch;
    std::vector<LayoutData>& target = entries ? *entries : scratch;
    std::unique_ptr<TextImage> atlas;
    const int result = runAdaptLoop([&](float size, float space, float advance, float stroke) {
        return layoutGlyphAtlas(shaper, atlas, target, size, space, advance, stroke);
    });
    if (result != 1) return nullptr;
    return atlas;
}

// Packs one cell per entry into a roughly square grid, in reading order. A character that occurs
// twice gets two cells, so entry and cell always match by index.
int TextBuilder::layoutGlyphAtlas(GlyphShaper& shaper, std::unique_ptr<TextImage>& result,
                                  std::vector<LayoutData>& entries, float size, float characterSpace,
                                  float lineHeight, double strokeWidth) {
    entries.clear();
    result.reset();
    LayoutPass pass;
    const int laidOut = layoutCharacters(shaper, size, characterSpace, lineHeight, true, pass);
    if (laidOut != 1) return laidOut;
    // Only line feeds: nothing to put in an atlas.
    if (pass.entries.empty()) return -1;

    const double s = strokeWidth;
    const double rowHeight = static_cast<double>(mFontMetrics.ascent) + mFontMetrics.yMax + 2.0 * s;
    const size_t count = pass.entries.size();
    // Ten characters give 4 columns. The count includes line feeds, so columns squared is never
    // less than the number of entries and the grid cannot run out of cells.
    const auto columns =
        static_cast<size_t>(std::ceil(std::sqrt(static_cast<double>(pass.characters.size()))));
    std::vector<double> cellX(count), cellY(count);
    double x = 0.0, y = 0.0, atlasWidth = 0.0, atlasHeight = 0.0;
    size_t index = 0;
    for (size_t row = 0; row < columns; ++row) {
        for (size_t column = 0; column < columns; ++column) {
            // Declared outside both loops so that the outer one can also see that the entries have
            // run out.
            index = columns * row + column;
            if (index >= count) break;
            LayoutData& e = pass.entries[index];
            const GlyphBox& box = pass.characters[pass.characterOf[index]].glyphBox;
            e.glyphRect = Rect(static_cast<float>(box.x0), static_cast<float>(box.y0),
                               static_cast<float>(box.width()), static_cast<float>(box.height()));
            // Includes the stroke margin on all sides, which is why paint adds s to the cell
            // position.
            e.atlasRect = Rect(static_cast<float>(x), static_cast<float>(y),
                               static_cast<float>(e.cellSize.width + 2.0 * s),
                               static_cast<float>(e.cellSize.height + 2.0 * s));
            // Cells keep their own widths, with one pixel between them so that neighbours do not
            // touch.
            cellX[index] = x;
            cellY[index] = y;
            x += e.cellSize.width + 2.0 * s + 1.0;
        }
        atlasWidth = std::max(atlasWidth, std::ceil(x));
        atlasHeight += std::ceil(rowHeight + 1.0);
        x = 0.0;
        y += rowHeight + 1.0;
        if (index >= count) break;
    }

    TextRaster fill;
    // An atlas that cannot be created at this size may work at a smaller one, hence 0 when
    // shrinking is on.
    if (!fill.create(atlasWidth, atlasHeight)) return mAdapt ? 0 : -1;
    // Fill and stroke go through the same placement, so their coverage lines up pixel for pixel
    // when merged.
    auto paint = [&](TextRaster& raster, bool stroke) {
        for (size_t k = 0; k < count; ++k) {
            const Affine at =
                Affine().makeTranslation(static_cast<float>(cellX[k] + s), static_cast<float>(cellY[k] + s));
            const GlyphPath& path = pass.characters[pass.characterOf[k]].path;
            if (stroke) {
                raster.strokePath(path, at, s, kOpaqueBlack);
            } else {
                raster.fillPath(path, at, kOpaqueBlack);
            }
        }
    };
    paint(fill, false);
    if (s >= 0.1) {
        TextRaster strokes;
        // If the second image cannot be created, the atlas is still returned, with the fill alone.
        if (strokes.create(atlasWidth, atlasHeight)) {
            paint(strokes, true);
            // The stroke's coverage goes into the red byte.
            uint32_t* out = fill.pixels();
            const uint32_t* in = strokes.pixels();
            // Shifting by 8 moves alpha to red: stroke 0x80000000 over fill 0xFF000000 gives
            // 0xFF800000. The loop treats both images as one run of width times height pixels, so
            // it depends on rows without padding.
            for (size_t i = 0, n = static_cast<size_t>(fill.width()) * fill.height(); i < n; ++i)
                out[i] |= in[i] >> 8;
        }
    }
    // Handed over only now, after every step that can fail.
    entries = std::move(pass.entries);
    result = imageOf(fill);
    return 1;
}

}  // namespace KYVideoEngine::Core
