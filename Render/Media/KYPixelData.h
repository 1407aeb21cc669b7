#pragma once

#include <cstdint>

#include "Render/Core/TimeUnit.h"
#include "Render/Media/YuvColorSpace.h"

namespace KYVideoEngine::Core {

// One decoded frame of the decoded-frame cache, shared by reference count
// between the cache's frame map and every source that is uploading it. It is
// made empty, filled once, and never changes after it became valid; it frees
// its pixels (a malloc'ed buffer it owns) when the last reference goes.
// The cache guards the fill and the loading mark with its cache lock; a
// valid frame handed out by the cache may be read from any thread.
class KYPixelData {
public:
    KYPixelData() = default;
    ~KYPixelData();
    KYPixelData(const KYPixelData&) = delete;
    KYPixelData& operator=(const KYPixelData&) = delete;

    // Takes the pixels over: width * height * 3 bytes for pixel format 1
    // (RGB), the packed 4:2:0 planes of Yuv420Layout for format 3 (YUV, in
    // the colour rules given), width * height * 4 otherwise. False, and
    // nothing taken, when pixels is null or the frame is already valid.
    bool fill(uint8_t* pixels, int32_t width, int32_t height, int32_t pixelFormat, const TimeUnit& time,
              bool rowsBottomUp, const YuvColorSpace& colour = {});

    const uint8_t* pixels() const { return mPixels; }
    bool isValid() const { return mValid; }
    // A decoding thread is decoding this still image or sequence frame.
    bool isLoading() const { return mLoading; }
    void setLoading(bool loading) { mLoading = loading; }
    int32_t width() const { return mWidth; }
    int32_t height() const { return mHeight; }
    // Bytes of pixels: what the frame counts against the cache's budget.
    int64_t byteSize() const { return mByteSize; }
    int32_t pixelFormat() const { return mPixelFormat; }
    // The first row in pixels is the bottom row of the picture.
    bool rowsBottomUp() const { return mRowsBottomUp; }
    // The source time of the frame as its decoder reports it.
    const TimeUnit& time() const { return mTime; }
    // The colour rules of a YUV frame.
    const YuvColorSpace& colour() const { return mColour; }

    // Bytes of a frame of that size and pixel format.
    static int64_t byteSizeFor(int32_t width, int32_t height, int32_t pixelFormat);

private:
    uint8_t* mPixels = nullptr;
    bool mValid = false;
    bool mLoading = false;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    int64_t mByteSize = 0;
    int32_t mPixelFormat = 0;
    bool mRowsBottomUp = false;
    TimeUnit mTime{0.0, 30.0};
    YuvColorSpace mColour;
};

}  // namespace KYVideoEngine::Core
