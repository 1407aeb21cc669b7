/*
 * Creates the streams of an output file and feeds them packets. Both encoder functions follow one
 * path: a stream from the output, a context filled in and opened, the opened context's parameters
 * copied to the stream, and the context moved into an FFEncoder. The caller's stream and codec are
 * assigned only after the encoder has opened, so an earlier failure leaves them as they were.
 * encodeVideoPackets then drives such an encoder, while addCopiedStream needs none.
 */
#include "Render/Media/FFWriterStreams.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
}

#include "Render/log/corelog.h"

namespace KYVideoEngine::Core {

bool addVideoEncoderStream(FFOutputFile& output, const AVCodec* encoder, int32_t width, int32_t height,
                           float fps, const FFVideoCodecSetup& setup, AVStream*& stream,
                           std::unique_ptr<FFEncoder>& codec) {
    AVStream* added = output.addStream(encoder);
    if (!added) {
        logInfo("Fail to allocating output video stream");
        return false;
    }
    AVCodecContextPtr context(avcodec_alloc_context3(encoder));
    if (!context) {
        logInfo("Fail to avcodec_open2 video_codec:%s", "out of memory");
        return false;
    }
    context->height = height;
    context->width = width;
    context->sample_aspect_ratio = AVRational{1, 1};
    // The rate is kept in thousandths so that fractional rates survive the integers: 25 fps gives
    // 1000/25000, a tick of 1/25 s.
    context->time_base = AVRational{1000, static_cast<int>(fps * 1000.0f)};
    context->gop_size = static_cast<int>(fps);
    context->refs = 4;
    // This flag has to be set before avcodec_open2, because the encoder decides while opening
    // whether its headers go to extradata or into the packets.
    if (output.wantsGlobalHeader()) context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;

    AVDictionary* options = nullptr;
    // setup runs after the defaults above, so it can override them, and before the open, which
    // reads both the fields and the options.
    setup(context.get(), &options);
    int opened = avcodec_open2(context.get(), encoder, &options);
    // avcodec_open2 leaves the options it did not recognise in the dictionary, so it is freed on
    // success and failure alike, before the result is tested.
    av_dict_free(&options);
    if (opened < 0) {
        char text[64] = {};
        av_strerror(opened, text, sizeof text);
        logInfo("Fail to avcodec_open2 video_codec:%s", text);
        return false;
    }
    // Copied after the open, since the extradata and other final values exist only then.
    if (avcodec_parameters_from_context(added->codecpar, context.get()) < 0) {
        logInfo("Could not initialize stream parameters");
        return false;
    }
    added->time_base = context->time_base;
    stream = added;
    codec = std::make_unique<FFEncoder>(std::move(context));
    return true;
}

bool addAudioEncoderStream(FFOutputFile& output, const AVCodec* encoder, AVSampleFormat sampleFormat,
                           int64_t bitRate, int32_t sampleRate, int32_t channels, AVRational timeBase,
                           AVStream*& stream, std::unique_ptr<FFEncoder>& codec) {
    AVStream* added = output.addStream(encoder);
    if (!added) {
        logInfo("Fail to allocating output audio stream");
        return false;
    }
    AVCodecContextPtr context(avcodec_alloc_context3(encoder));
    if (!context) {
        logInfo("Fail to avcodec_open2 audio_codec");
        return false;
    }
    context->sample_fmt = sampleFormat;
    context->bit_rate = bitRate;
    context->sample_rate = sampleRate;
    // Picks the usual layout for the count, for example stereo for 2 channels.
    av_channel_layout_default(&context->ch_layout, channels);
    context->time_base = timeBase;
    if (output.wantsGlobalHeader()) context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(context.get(), encoder, nullptr) < 0) {
        logInfo("Fail to avcodec_open2 audio_codec");
        return false;
    }
    added->time_base = context->time_base;
    stream = added;
    codec = std::make_unique<FFEncoder>(std::move(context));
    // The context has been moved into codec by now, so it is reached through the encoder.
    if (avcodec_parameters_from_context(added->codecpar, codec->context()) < 0) {
        logInfo("Could not initialize stream parameters");
        return false;
    }
    return true;
}

int32_t encodeVideoPackets(FFEncoder& codec, FFOutputFile& output, const AVStream* stream,
                           const AVFrame* frame, int32_t& packetCount, int32_t* gotPacket) {
    const AVRational codecTimeBase = codec.context()->time_base;
    FFEncoder::Outcome outcome = codec.encode(frame, [&](AVPacket* packet) {
        ++packetCount;
        // One tick of the codec time base is one frame; without a duration the
        // container would give the last frame none and players would drop it.
        if (packet->duration <= 0) packet->duration = 1;
        int written = output.writePacket(packet, codecTimeBase, stream);
        if (written < 0) logInfo("av_interleaved_write_frame(): error");
        return written;
    });
    // A failed write was already logged in the callback; only errors of the encoder itself are
    // logged here.
    if (outcome.result < 0 && !outcome.writeFailed) logInfo("avcodec_encode_video2() error");
    if (gotPacket) *gotPacket = outcome.gotPacket ? 1 : 0;
    return outcome.result;
}

AVStream* addCopiedStream(FFOutputFile& output, const AVCodecParameters* parameters) {
    AVStream* stream = output.addStream(nullptr);
    if (!stream) {
        logInfo("Failed allocating output stream");
        return nullptr;
    }
    if (!parameters || avcodec_parameters_copy(stream->codecpar, parameters) < 0) {
        logInfo("Failed to copy codec parameters");
        return nullptr;
    }
    // The tag belongs to the source container; 0 lets the muxer choose the one its own format
    // uses.
    stream->codecpar->codec_tag = 0;
    return stream;
}

}  // namespace KYVideoEngine::Core
