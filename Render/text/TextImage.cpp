/*
 * Copies a producer's pixel rows into an owned, tightly packed buffer that is then read by
 * coordinate.
 */
#include "Render/text/TextImage.h"

#include <cstring>

namespace KYVideoEngine::Core {

TextImage::TextImage(uint32_t width, uint32_t height, uint32_t stride, const void* pixels)
    : mWidth(width), mHeight(height), mStride(width * 4u) {
    mPixels.resize(static_cast<size_t>(mStride) * height);
    const auto* source = static_cast<const uint8_t*>(pixels);
    // Without a source the image keeps its size and stays all zero bytes.
    if (!source) return;
    for (uint32_t row = 0; row < height; ++row) {
        // Row padding is dropped: width 3 with a source stride of 16 copies 12 bytes.
        std::memcpy(mPixels.data() + static_cast<size_t>(row) * mStride,
                    source + static_cast<size_t>(row) * stride, mStride);
    }
}

uint32_t TextImage::pixel(uint32_t x, uint32_t y) const {
    uint32_t value = 0;
    std::memcpy(&value, mPixels.data() + static_cast<size_t>(y) * mStride + static_cast<size_t>(x) * 4u, 4);
    return value;
}

}  // namespace KYVideoEngine::Core
