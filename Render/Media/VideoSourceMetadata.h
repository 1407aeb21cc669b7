#pragma once

#include <cstdint>

#include "Render/Core/TimeUnit.h"

namespace KYVideoEngine::Core {

// The description of a piece of media that a frame provider plays: a plain
// record, copied by value. The accessors fill in a value that is missing
// (exactly 0) from the other ones and store what they derive.
struct VideoSourceMetadata {
    // Engine pixel-format code: 0 none, 1 RGB, 2 RGBA, 3 YUV 4:2:0 planar.
    int32_t mPixelFormat = 0;
    // The media opened and the record describes it.
    bool mValid = false;
    // Picture size in pixels, before rotation.
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    // Bits per second of the stream.
    int64_t mBitRate = 0;
    int64_t mFrameCount = 0;
    double mFrameRate = 0.0;
    // Display rotation in degrees (clockwise).
    double mRotation = 0.0;
    // Length in seconds.
    double mDuration = 0.0;
    // The decoder's time base: frame = numerator, rate = denominator.
    TimeUnit mTimeBase;
    float mSampleAspect = 1.0f;

    // frameCount / duration when no rate is stored.
    double frameRate();
    // frameCount / frameRate when no duration is stored.
    double duration();
    // The duration's frame at the rate, rounded up, when no count is stored.
    int64_t frameCount();
    bool isValid() const { return mValid; }
};

}  // namespace KYVideoEngine::Core
