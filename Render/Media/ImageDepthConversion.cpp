/*
 * Reduces FreeImage's high-precision bitmaps to 8 bits a channel. toEightBitChannels picks a route
 * by image type: greys go through greyCopy with a converter for one pixel, float colours through
 * colourCopy, and the rest to FreeImage's own scaling. Both copy functions fill a new bitmap row
 * by row through scan lines, since source and copy each have their own pitch, and leave the source
 * to its owner.
 */
#include "Render/Media/ImageDepthConversion.h"

#include <algorithm>
#include <cstdint>

namespace KYVideoEngine::Core {
namespace {

BYTE fromUnit(float value) {
    // NaN falls to 0 through the comparisons.
    if (!(value > 0.0f)) return 0;
    if (value >= 1.0f) return 255;
    // Adding a half rounds to nearest: 0.5 gives 127.5, then 128.
    return static_cast<BYTE>(value * 255.0f + 0.5f);
}

BYTE fromSixteenBits(uint16_t value) {
    // Adding half the divisor rounds to nearest: 128 becomes 0, 129 becomes 1 and 65535 becomes
    // 255. The largest sum, 16744192, fits 32 bits.
    return static_cast<BYTE>((static_cast<uint32_t>(value) * 255u + 32767u) / 65535u);
}

// An 8-bit greyscale bitmap whose rows come from the source's, pixel by
// pixel through grey(row, x).
template <class Grey>
FIBITMAP* greyCopy(FIBITMAP* source, Grey grey) {
    const unsigned width = FreeImage_GetWidth(source);
    const unsigned height = FreeImage_GetHeight(source);
    FIBITMAP* copy = FreeImage_Allocate(static_cast<int>(width), static_cast<int>(height), 8);
    if (!copy) return nullptr;
    for (unsigned y = 0; y < height; ++y) {
        const BYTE* from = FreeImage_GetScanLine(source, static_cast<int>(y));
        BYTE* to = FreeImage_GetScanLine(copy, static_cast<int>(y));
        for (unsigned x = 0; x < width; ++x) to[x] = grey(from, x);
    }
    return copy;
}

// A 32-bit bitmap from float colours of channels values a pixel (3 or 4).
FIBITMAP* colourCopy(FIBITMAP* source, unsigned channels) {
    const unsigned width = FreeImage_GetWidth(source);
    const unsigned height = FreeImage_GetHeight(source);
    FIBITMAP* copy = FreeImage_Allocate(static_cast<int>(width), static_cast<int>(height), 32,
                                        FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK);
    if (!copy) return nullptr;
    for (unsigned y = 0; y < height; ++y) {
        const auto* from = reinterpret_cast<const float*>(FreeImage_GetScanLine(source, static_cast<int>(y)));
        BYTE* to = FreeImage_GetScanLine(copy, static_cast<int>(y));
        for (unsigned x = 0; x < width; ++x, from += channels, to += 4) {
            // The FI_RGBA indexes follow FreeImage's byte order for the platform, so the channels
            // must not be written at fixed offsets.
            to[FI_RGBA_RED] = fromUnit(from[0]);
            to[FI_RGBA_GREEN] = fromUnit(from[1]);
            to[FI_RGBA_BLUE] = fromUnit(from[2]);
            // Three-channel sources have no from[3]; reading it would take the next pixel's red.
            to[FI_RGBA_ALPHA] = channels == 4 ? fromUnit(from[3]) : 255;
        }
    }
    return copy;
}

}  // namespace

FIBITMAP* toEightBitChannels(FIBITMAP* bitmap) {
    switch (FreeImage_GetImageType(bitmap)) {
        case FIT_UINT16:
            return greyCopy(bitmap, [](const BYTE* row, unsigned x) {
                return fromSixteenBits(reinterpret_cast<const uint16_t*>(row)[x]);
            });
        case FIT_FLOAT:
            return greyCopy(bitmap, [](const BYTE* row, unsigned x) {
                return fromUnit(reinterpret_cast<const float*>(row)[x]);
            });
        case FIT_RGBF:
            return colourCopy(bitmap, 3);
        case FIT_RGBAF:
            return colourCopy(bitmap, 4);
        case FIT_INT16:
        case FIT_UINT32:
        case FIT_INT32:
        case FIT_DOUBLE:
        case FIT_COMPLEX:
            return FreeImage_ConvertToStandardType(bitmap, TRUE);
        default:
            // Null tells copyAs32Bit to go on with the bitmap itself.
            return nullptr;
    }
}

}  // namespace KYVideoEngine::Core
