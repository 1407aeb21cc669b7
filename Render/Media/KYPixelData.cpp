/*
 * Takes over one malloc'ed buffer in fill and frees it in the destructor.
 */
#include "Render/Media/KYPixelData.h"

#include "Render/GL/Yuv420Layout.h"

#include <cstdlib>

#include "Render/Media/PixelFormatCodes.h"

namespace KYVideoEngine::Core {

KYPixelData::~KYPixelData() {
    std::free(mPixels);
}

int64_t KYPixelData::byteSizeFor(int32_t width, int32_t height, int32_t pixelFormat) {
    if (pixelFormat == kPixelFormatYUV420P) return static_cast<int64_t>(Yuv420Layout{width, height}.bytes());
    const int64_t bytesPerPixel = pixelFormat == kPixelFormatRGB ? 3 : 4;
    // Widened before multiplying: 40000 x 20000 RGBA is 3,200,000,000 bytes, more than 32 signed
    // bits hold.
    return static_cast<int64_t>(width) * static_cast<int64_t>(height) * bytesPerPixel;
}

bool KYPixelData::fill(uint8_t* pixels, int32_t width, int32_t height, int32_t pixelFormat,
                       const TimeUnit& time, bool rowsBottomUp, const YuvColorSpace& colour) {
    // Checked before any member changes, so after false the caller still owns pixels.
    if (!pixels || mValid) return false;
    mColour = colour;
    mPixels = pixels;
    mWidth = width;
    mHeight = height;
    mPixelFormat = pixelFormat;
    mByteSize = byteSizeFor(width, height, pixelFormat);
    mTime = time;
    mRowsBottomUp = rowsBottomUp;
    mValid = true;
    return true;
}

}  // namespace KYVideoEngine::Core
