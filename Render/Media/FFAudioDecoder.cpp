/*
 * Builds the decoder in a local owner and moves it into the result only once it has opened, so
 * each early return frees the half-made context and hands back just the failed step and its code.
 */
#include "Render/Media/FFAudioDecoder.h"

namespace KYVideoEngine::Core {

AudioDecoder openAudioDecoder(const AVStream* stream, const AVCodec* decoder) {
    AudioDecoder made;
    AVCodecContextPtr context(avcodec_alloc_context3(decoder));
    if (!context) {
        made.failedAt = AudioDecoderStep::Allocate;
        made.code = AVERROR(ENOMEM);
        return made;
    }
    int code = avcodec_parameters_to_context(context.get(), stream->codecpar);
    if (code < 0) {
        made.failedAt = AudioDecoderStep::Parameters;
        made.code = code;
        return made;
    }
    // Set before avcodec_open2 so the codec already has it while it initialises.
    context->pkt_timebase = stream->time_base;
    code = avcodec_open2(context.get(), decoder, nullptr);
    if (code < 0) {
        made.failedAt = AudioDecoderStep::Open;
        made.code = code;
        return made;
    }
    made.context = std::move(context);
    return made;
}

}  // namespace KYVideoEngine::Core
