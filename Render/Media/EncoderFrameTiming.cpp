/*
 * Converts a whole run of frames at once, so that rounding happens once and not per frame.
 */
#include "Render/Media/EncoderFrameTiming.h"

namespace KYVideoEngine::Core {

EncoderFrameTiming::EncoderFrameTiming(const AVCodecContext* encoder, AVRational target)
    : mEncoder(encoder), mTarget(target) {}

int64_t EncoderFrameTiming::framesDuration(int64_t frames) const {
    if (!mEncoder) return 0;
    // Three 1024-sample frames at 48000 Hz give 64 ms, while three single ones of 21 ms add up to
    // 63.
    return av_rescale_q_rnd(frames * mEncoder->frame_size, mEncoder->time_base, mTarget,
                            static_cast<AVRounding>(AV_ROUND_NEAR_INF | AV_ROUND_PASS_MINMAX));
}

double EncoderFrameTiming::framesSeconds(int64_t frames) const {
    return double(framesDuration(frames)) * av_q2d(mTarget);
}

}  // namespace KYVideoEngine::Core
