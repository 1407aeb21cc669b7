/*
 * Paints glyph outlines into a premultiplied pixel buffer through FreeType's smooth rasteriser.
 * create() has to succeed first, since painting into an empty buffer does nothing. A path is
 * mapped into a FreeType outline, widened by a stroker if a stroke is asked for, and rendered as
 * coverage spans that a callback mixes into the pixels. unpremultiply() belongs after the last
 * painting call, because the mixing expects premultiplied pixels.
 */
#include "Render/text/TextRaster.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_STROKER_H

#include <algorithm>
#include <cmath>
#include <limits>

#include "Render/log/corelog.h"
#include "Render/text/FontLibrary.h"

namespace KYVideoEngine::Core {
namespace {

// Outline points past this many pixels are far outside any allowed image;
// such a glyph is not painted rather than overflowing the rasteriser.
constexpr double kMaxCoordinate = 1 << 22;

// Adding 127 rounds to the nearest value: 0x80FF0000 has alpha 128, red becomes (255 x 128 + 127)
// / 255 = 128, and the result is 0x80800000.
uint32_t premultiply(uint32_t argb) {
    const uint32_t a = argb >> 24;
    auto channel = [a](uint32_t c) { return (c * a + 127u) / 255u; };
    return (a << 24) | (channel((argb >> 16) & 0xFFu) << 16) | (channel((argb >> 8) & 0xFFu) << 8) |
           channel(argb & 0xFFu);
}

struct SpanTarget {
    uint32_t* pixels;
    int width;
    int height;
    uint32_t source;  // premultiplied
};

// FreeType calls this for each scanline with y counted from the bottom, while the buffer starts at
// the top: at height 100, y 0 lands in row 99.
void blendSpans(int y, int count, const FT_Span* spans, void* user) {
    auto* target = static_cast<SpanTarget*>(user);
    const int row = target->height - 1 - y;
    if (row < 0 || row >= target->height) return;
    uint32_t* line = target->pixels + static_cast<size_t>(row) * target->width;
    const uint32_t src = target->source;
    for (int i = 0; i < count; ++i) {
        const uint32_t c = spans[i].coverage;
        const uint32_t keep = 255u - c;
        const int x0 = spans[i].x < 0 ? 0 : spans[i].x;
        const int x1 = std::min(target->width, spans[i].x + static_cast<int>(spans[i].len));
        // Full coverage replaces the pixels outright. The max() keeps the range empty, not
        // reversed, when a span ends left of the image.
        if (c == 255u) {
            std::fill(line + x0, line + std::max(x0, x1), src);
            continue;
        }
        for (int x = x0; x < x1; ++x) {
            const uint32_t dst = line[x];
            uint32_t out = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                const uint32_t s = (src >> shift) & 0xFFu;
                const uint32_t d = (dst >> shift) & 0xFFu;
                // Alpha is mixed like the colours, which keeps the pixel premultiplied. The
                // weights add up to 255, so no channel can overflow: source 255 over 0 at coverage
                // 128 gives 128.
                out |= ((s * c + d * keep + 127u) / 255u) << shift;
            }
            line[x] = out;
        }
    }
}

// An FT_Outline in 26.6 pixels with y up, as the rasteriser wants it.
class OutlineBuffer {
public:
    // Any early return leaves mReady false, and the caller then skips the glyph.
    OutlineBuffer(FT_Library library, const GlyphPath& path, const Affine& m, int imageHeight)
        : mLibrary(library) {
        const GlyphPath mapped = path.transformed(m);
        const auto& verbs = mapped.verbs();
        const auto& xy = mapped.coordinates();
        for (double v : xy) {
            if (!std::isfinite(v) || std::fabs(v) > kMaxCoordinate) return;
        }
        size_t points = xy.size() / 2;
        size_t contours = 0;
        for (auto verb : verbs) contours += verb == GlyphPath::MoveTo;
        // Point indices are stored as short below, hence the ceiling of 32767.
        if (points == 0 || contours == 0 || points > 32767 || contours > 32767) return;
        if (FT_Outline_New(library, static_cast<FT_UInt>(points), static_cast<FT_Int>(contours), &mOutline))
            return;
        mReady = true;
        // The arrays are allocated at full size; the counts restart at 0 because they serve as
        // write positions from here on.
        mOutline.n_points = 0;
        mOutline.n_contours = 0;
        const double* p = xy.data();
        auto add = [&](char tag) {
            FT_Vector& v = mOutline.points[mOutline.n_points];
            v.x = static_cast<FT_Pos>(std::lround(p[0] * 64.0));
            // Flips y and converts to 1/64 pixel: at height 100, y 10.5 becomes 89.5 x 64 = 5728.
            v.y = static_cast<FT_Pos>(std::lround((imageHeight - p[1]) * 64.0));
            mOutline.tags[mOutline.n_points] = tag;
            ++mOutline.n_points;
            p += 2;
        };
        // A contour is recorded as the index of its last point, so it can only be ended once its
        // points are in. The checks skip the call before the first point and a second end at the
        // same point.
        auto endContour = [&]() {
            if (mOutline.n_points == 0) return;
            const short last = static_cast<short>(mOutline.n_points - 1);
            if (mOutline.n_contours > 0 && mOutline.contours[mOutline.n_contours - 1] == last) return;
            mOutline.contours[mOutline.n_contours++] = last;
        };
        for (auto verb : verbs) {
            switch (verb) {
                case GlyphPath::MoveTo:
                    endContour();
                    add(FT_CURVE_TAG_ON);
                    break;
                case GlyphPath::LineTo:
                    add(FT_CURVE_TAG_ON);
                    break;
                case GlyphPath::QuadTo:
                    add(FT_CURVE_TAG_CONIC);
                    add(FT_CURVE_TAG_ON);
                    break;
                case GlyphPath::CubicTo:
                    add(FT_CURVE_TAG_CUBIC);
                    add(FT_CURVE_TAG_CUBIC);
                    add(FT_CURVE_TAG_ON);
                    break;
                // FreeType joins the last point of a contour to its first by itself, so closing
                // adds no point.
                case GlyphPath::Close:
                    break;
            }
        }
        endContour();
    }
    ~OutlineBuffer() {
        // Only an outline that FT_Outline_New filled may be handed back.
        if (mReady) FT_Outline_Done(mLibrary, &mOutline);
    }
    OutlineBuffer(const OutlineBuffer&) = delete;
    OutlineBuffer& operator=(const OutlineBuffer&) = delete;

    bool ready() const { return mReady; }
    FT_Outline* outline() { return &mOutline; }

private:
    FT_Library mLibrary;
    FT_Outline mOutline{};
    bool mReady = false;
};

void renderOutline(FT_Library library, FT_Outline* outline, SpanTarget& target) {
    FT_Raster_Params params{};
    params.source = outline;
    // DIRECT sends spans to the callback instead of a bitmap, and CLIP limits them to the box set
    // below.
    params.flags = FT_RASTER_FLAG_AA | FT_RASTER_FLAG_DIRECT | FT_RASTER_FLAG_CLIP;
    params.gray_spans = blendSpans;
    params.user = &target;
    params.clip_box.xMin = 0;
    params.clip_box.yMin = 0;
    params.clip_box.xMax = target.width;
    params.clip_box.yMax = target.height;
    FT_Outline_Render(library, outline, &params);
}

}  // namespace

TextRaster::TextRaster() : mLibrary(FontLibrary::forThisThread()) {}

TextRaster::~TextRaster() = default;

bool TextRaster::fitsLimits(double width, double height) {
    // Written as negated comparisons so that NaN is refused too. The side cap alone is not enough:
    // 16384 x 16384 x 4 is 1 GiB, while 8192 x 8192 x 4 meets the 256 MiB cap exactly.
    if (!(width >= 1.0) || !(height >= 1.0) || width > kMaxSide || height > kMaxSide) return false;
    return width * height * 4.0 <= static_cast<double>(kMaxBytes);
}

bool TextRaster::create(double width, double height) {
    reset();
    // Truncating before the check means 0.9 counts as 0 and is refused, while 16384.9 counts as
    // 16384.
    width = std::trunc(width);
    height = std::trunc(height);
    if (!fitsLimits(width, height)) {
        if (width >= 1.0 && height >= 1.0) {
            logWarn("TextBuilder: Refused a text image of %.0f x %.0f pixels", width, height);
        }
        return false;
    }
    mWidth = static_cast<int>(width);
    mHeight = static_cast<int>(height);
    mPixels.assign(static_cast<size_t>(mWidth) * static_cast<size_t>(mHeight), 0u);
    return true;
}

void TextRaster::reset() {
    mWidth = 0;
    mHeight = 0;
    mPixels.clear();
}

void TextRaster::fillAll(uint32_t argb) {
    std::fill(mPixels.begin(), mPixels.end(), premultiply(argb));
}

void TextRaster::fillPath(const GlyphPath& path, const Affine& transform, uint32_t argb) {
    render(path, transform, 0.0, argb);
}

void TextRaster::strokePath(const GlyphPath& path, const Affine& transform, double width, uint32_t argb) {
    // render() takes a width of 0 as a request to fill, so a stroke without width must stop here.
    if (width > 0.0) render(path, transform, width, argb);
}

void TextRaster::render(const GlyphPath& path, const Affine& transform, double strokeWidth, uint32_t argb) {
    if (mPixels.empty() || path.isEmpty() || !mLibrary || !mLibrary->handle()) return;
    FT_Library library = mLibrary->handle();
    OutlineBuffer source(library, path, transform, mHeight);
    if (!source.ready()) return;
    SpanTarget target{mPixels.data(), mWidth, mHeight, premultiply(argb)};
    if (strokeWidth <= 0.0) {
        renderOutline(library, source.outline(), target);
        return;
    }
    FT_Stroker stroker = nullptr;
    if (FT_Stroker_New(library, &stroker)) return;
    // The stroker wants the radius, half the width, in 1/64 pixel: width 3 gives 96, which is 1.5
    // pixels. The mitre limit of 4 is in 16.16 fixed point.
    FT_Stroker_Set(stroker, static_cast<FT_Fixed>(std::lround(strokeWidth * 32.0)), FT_STROKER_LINECAP_BUTT,
                   FT_STROKER_LINEJOIN_MITER, 4 << 16);
    FT_UInt points = 0, contours = 0;
    FT_Outline stroked{};
    if (!FT_Stroker_ParseOutline(stroker, source.outline(), false) &&
        !FT_Stroker_GetCounts(stroker, &points, &contours) && points > 0 &&
        !FT_Outline_New(library, points, static_cast<FT_Int>(contours), &stroked)) {
        // FT_Stroker_Export appends after the current counts, so they must be 0 although the
        // arrays have their full size.
        stroked.n_points = 0;
        stroked.n_contours = 0;
        FT_Stroker_Export(stroker, &stroked);
        renderOutline(library, &stroked, target);
        FT_Outline_Done(library, &stroked);
    }
    FT_Stroker_Done(stroker);
}

// Not repeatable: a second pass would brighten translucent pixels again. With alpha 128 a channel
// of 64 becomes (64 x 255 + 64) / 128 = 128.
void TextRaster::unpremultiply() {
    for (uint32_t& p : mPixels) {
        const uint32_t a = p >> 24;
        if (a == 255u) continue;
        // Avoids a division by zero below; a fully transparent pixel has no colour to recover.
        if (a == 0u) {
            p = 0u;
            continue;
        }
        auto channel = [a](uint32_t c) { return std::min(255u, (c * 255u + a / 2u) / a); };
        p = (a << 24) | (channel((p >> 16) & 0xFFu) << 16) | (channel((p >> 8) & 0xFFu) << 8) |
            channel(p & 0xFFu);
    }
}

}  // namespace KYVideoEngine::Core
