#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "Render/Core/Affine.h"
#include "Render/text/GlyphPath.h"

namespace KYVideoEngine::Core {

class FontLibrary;

// A premultiplied 32-bit image (0xAARRGGBB words, top row first) that glyph
// outlines are filled and stroked into with anti-aliasing. Painting copies
// the source over what is there, weighted by coverage (dst = src x c +
// dst x (1 - c)): a glyph's fill replaces the outline beneath it instead of
// blending over it.
class TextRaster {
public:
    // No text image may be larger than this, whatever its input asked for.
    static constexpr int kMaxSide = 16384;
    static constexpr size_t kMaxBytes = size_t{256} << 20;

    TextRaster();
    ~TextRaster();
    TextRaster(const TextRaster&) = delete;
    TextRaster& operator=(const TextRaster&) = delete;

    // Whether an image of that size is allowed (positive, finite, within the caps).
    static bool fitsLimits(double width, double height);

    // A transparent image; false when the size is refused (with a warning
    // when it is past the caps), which leaves the image empty. Fractions are
    // dropped.
    bool create(double width, double height);
    void reset();

    bool isEmpty() const { return mPixels.empty(); }
    int width() const { return mWidth; }
    int height() const { return mHeight; }
    size_t stride() const { return static_cast<size_t>(mWidth) * 4u; }
    const uint32_t* pixels() const { return mPixels.data(); }
    uint32_t* pixels() { return mPixels.data(); }
    uint32_t pixel(int x, int y) const { return mPixels[static_cast<size_t>(y) * mWidth + x]; }

    // Every pixel becomes the colour (0xAARRGGBB, straight alpha).
    void fillAll(uint32_t argb);
    // Fills the outline (non-zero winding) mapped through the transform.
    void fillPath(const GlyphPath& path, const Affine& transform, uint32_t argb);
    // Strokes the outline, width in pixels of the image, butt caps, mitre joins.
    void strokePath(const GlyphPath& path, const Affine& transform, double width, uint32_t argb);
    // Premultiplied to straight alpha, in place.
    void unpremultiply();

private:
    void render(const GlyphPath& path, const Affine& transform, double strokeWidth, uint32_t argb);

    std::shared_ptr<FontLibrary> mLibrary;
    int mWidth = 0;
    int mHeight = 0;
    std::vector<uint32_t> mPixels;
};

}  // namespace KYVideoEngine::Core
