#pragma once

#include <cstdint>
#include <vector>

namespace KYVideoEngine::Core {

// A copy of rendered text pixels handed to the caller, who owns it: rows
// top first, each pixel a 32-bit word 0xAARRGGBB (in memory B, G, R, A on
// this platform), premultiplied or straight as the producer says.
class TextImage {
public:
    // Copies height rows of width pixels, taking the source rows stride
    // bytes apart. The copy's own rows are width x 4 bytes apart.
    TextImage(uint32_t width, uint32_t height, uint32_t stride, const void* pixels);
    TextImage(const TextImage&) = delete;
    TextImage& operator=(const TextImage&) = delete;

    bool valid() const { return mValid != 0; }
    uint32_t width() const { return mWidth; }
    uint32_t height() const { return mHeight; }
    // Bytes per row of the copy.
    uint32_t stride() const { return mStride; }
    // 2: four bytes per pixel with alpha.
    int32_t format() const { return mFormat; }
    const uint8_t* pixels() const { return mPixels.data(); }
    uint8_t* pixels() { return mPixels.data(); }
    // The pixel at (x, y) as 0xAARRGGBB.
    uint32_t pixel(uint32_t x, uint32_t y) const;

private:
    uint8_t mValid = 1;
    uint32_t mWidth;
    uint32_t mHeight;
    uint32_t mStride;
    std::vector<uint8_t> mPixels;
    int32_t mFormat = 2;
};

}  // namespace KYVideoEngine::Core
