#pragma once

#include "Render/Media/FFDeleter.h"

namespace KYVideoEngine::Core {

// The step at which making an audio stream's decoder failed, so that each
// reader tells it in its own words.
enum class AudioDecoderStep { Allocate, Parameters, Open, Done };

struct AudioDecoder {
    // Null unless every step succeeded.
    AVCodecContextPtr context;
    AudioDecoderStep failedAt = AudioDecoderStep::Done;
    // FFmpeg's code of the failed step.
    int code = 0;
};

// A fresh, opened decoder of the stream: its parameters copied, and the
// packets' time base given, with which the decoder keeps frame times right
// where it trims samples (an MP4's encoder priming), which seeks align by.
// The readers make one at opening, and again where a seek goes back to the
// stream's first packet: a flushed decoder keeps state of what it decoded
// last (AC-3 its overlap, AAC its last window shape and the position of its
// noise generator), and with nothing before the first packet to pre-roll
// through, that state would sound in the first frame.
AudioDecoder openAudioDecoder(const AVStream* stream, const AVCodec* decoder);

}  // namespace KYVideoEngine::Core
