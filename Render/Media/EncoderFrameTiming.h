#pragma once

#include <cstdint>

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace KYVideoEngine::Core {

// The length of an audio encoder's frames (frame_size samples in the
// encoder's time base) in another time base, rounded to the nearest tick.
class EncoderFrameTiming {
public:
    // The encoder is borrowed.
    EncoderFrameTiming(const AVCodecContext* encoder, AVRational target);

    // Ticks of the target time base.
    int64_t frameDuration() const { return framesDuration(1); }
    int64_t framesDuration(int64_t frames) const;
    // The same in seconds.
    double frameSeconds() const { return framesSeconds(1); }
    double framesSeconds(int64_t frames) const;

private:
    const AVCodecContext* mEncoder;
    AVRational mTarget;
};

}  // namespace KYVideoEngine::Core
