#pragma once

#include <cstdint>

extern "C" {
#include <libavcodec/packet.h>
#include <libavutil/frame.h>
}

#include "Render/Core/TimeFunctions.h"
#include "Render/Media/FFDeleter.h"

namespace KYVideoEngine::Core {

// The newest frame a video reader decoded, with the packet it reads into.
// Times are in units of the stream's time base; the stream's start time is
// not subtracted.
struct FFDecodedFrame {
    FFDecodedFrame();

    // Presentation time in microseconds, truncated (held to the int64 range).
    int64_t micros() const { return saturateToInt64(mSeconds * 1000000.0); }
    // Where the frame ends: its time plus its duration, held to the range.
    int64_t endPts() const { return saturatingAdd(mPts, mDuration); }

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
