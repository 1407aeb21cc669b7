#pragma once

#include "Render/Media/FFDeleter.h"

namespace KYVideoEngine::Core {

// The packet an audio reader reads and the frame it decodes from it.
class FFAudioFrame {
public:
    FFAudioFrame();
    FFAudioFrame(const FFAudioFrame&) = delete;
    FFAudioFrame& operator=(const FFAudioFrame&) = delete;

    // Whether frame holds a newly decoded frame.
    bool hasFrame() const { return mHasFrame; }
    // The frame's best-effort timestamp in seconds.
    double seconds() const { return mSeconds; }
    AVPacket* packet() const { return mPacket.get(); }
    AVFrame* frame() const { return mFrame.get(); }

    void setDecoded(double seconds) {
        mHasFrame = true;
        mSeconds = seconds;
    }
    void clearDecoded() { mHasFrame = false; }

private:
    bool mHasFrame = false;
    double mSeconds = 0;
    AVPacketPtr mPacket;
    AVFramePtr mFrame;
};

}  // namespace KYVideoEngine::Core
