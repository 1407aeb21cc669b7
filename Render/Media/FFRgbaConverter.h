#pragma once

#include <cstdint>
#include <memory>

#include "Render/Media/FFDeleter.h"
#include "Render/Media/YuvColorSpace.h"

namespace KYVideoEngine::Core {

// Converts tightly packed RGBA pictures (rows of 4 * width bytes, the top row
// first) into a preallocated frame of an encoder's pixel format, by the
// colour rules given (which the frame is tagged with), in slices on as many
// threads as the machine has cores. The caller's pixels are read in place,
// never copied.
class FFRgbaConverter {
public:
    // Null when the size is not positive or swscale refuses the conversion.
    static std::unique_ptr<FFRgbaConverter> create(int width, int height, AVPixelFormat target, int swsFlags,
                                                   const YuvColorSpace& colour = {});

    FFRgbaConverter(const FFRgbaConverter&) = delete;
    FFRgbaConverter& operator=(const FFRgbaConverter&) = delete;

    int width() const { return mWidth; }
    int height() const { return mHeight; }
    // Bytes of one RGBA picture.
    int64_t rgbaBytes() const { return int64_t(mWidth) * mHeight * 4; }

    // The converted picture, in a frame the converter owns; null when a new
    // buffer was needed (the encoder still holds the last one) and could not
    // be allocated.
    // With bottomUp the rows run from the bottom of the picture up.
    AVFrame* convert(const uint8_t* rgba, bool bottomUp = false);

private:
    FFRgbaConverter(int width, int height, SwsContextPtr scaler, AVFramePtr source, AVFramePtr target);

    int mWidth;
    int mHeight;
    SwsContextPtr mScaler;
    // Wraps the caller's pixels during one conversion.
    AVFramePtr mSource;
    AVFramePtr mTarget;
};

}  // namespace KYVideoEngine::Core
