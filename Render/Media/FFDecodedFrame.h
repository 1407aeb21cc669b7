#pragma once

#include <cstdint>

extern "C" {
#include <libavcodec/packet.h>
#include <libavutil/frame.h>
}

#include "Render/Media/FFDeleter.h"

namespace KYVideoEngine::Core {

// The newest frame a video reader decoded, with the packet it reads into.
// Times are in units of the stream's time base; the stream's start time is
// not subtracted.
struct FFDecodedFrame {
    FFDecodedFrame();

    // Presentation time in microseconds, truncated.
    int64_t micros() const { return static_cast<int64_t>(mSeconds * 1000000.0); }

    bool mHasFrame = false;
    // The frame changed since it was last converted.
    bool mNeedsConversion = false;
    double mSeconds = 0.0;
    int64_t mPts = 0;
    // The frame's packet duration.
    int64_t mDuration = 0;
    AVPacketPtr mPacket;
    AVFramePtr mFrame;
};

}  // namespace KYVideoEngine::Core
