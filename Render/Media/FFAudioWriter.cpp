#include "Render/Media/FFAudioWriter.h"

extern "C" {
#include <libavutil/channel_layout.h>
}

#include "Render/log/corelog.h"

namespace KYVideoEngine::Core {

FFAudioWriter::FFAudioWriter(const std::string& path) : mOutput(announce(path)) {}

const std::string& FFAudioWriter::announce(const std::string& path) {
    logInfo("FFAudioWriter(): %s", path.c_str());
    return path;
}

FFAudioWriter::~FFAudioWriter() {
    mAudioCodec.reset();
    logInfo("Audio writer release finish");
}

bool FFAudioWriter::addAudioStream(int64_t bitRate, int32_t sampleRate, int32_t channels, AVRational timeBase,
                                   int32_t useFdkAac) {
    mHasAudio = true;
    const char* encoderName = useFdkAac == 1 ? "libfdk_aac" : "aac";
    const AVCodec* encoder = avcodec_find_encoder_by_name(encoderName);
    if (!encoder) {
        logInfo("Could not find encoder: %s ", encoderName);
        return false;
    }
    AVStream* stream = mOutput.addStream(encoder);
    if (!stream) {
        logInfo("Fail to allocating output audio stream");
        return false;
    }
    AVCodecContextPtr context(avcodec_alloc_context3(encoder));
    if (!context) {
        logInfo("Fail to avcodec_open2 audio_codec");
        return false;
    }
    context->sample_fmt = encoder->sample_fmts ? encoder->sample_fmts[0] : AV_SAMPLE_FMT_FLTP;
    context->bit_rate = bitRate;
    context->sample_rate = sampleRate;
    av_channel_layout_default(&context->ch_layout, channels);
    context->time_base = timeBase;
    if (mOutput.wantsGlobalHeader()) context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(context.get(), encoder, nullptr) < 0) {
        logInfo("Fail to avcodec_open2 audio_codec");
        return false;
    }
    stream->time_base = context->time_base;
    mAudioStream = stream;
    mAudioCodec = std::make_unique<FFEncoder>(std::move(context));
    if (avcodec_parameters_from_context(stream->codecpar, mAudioCodec->context()) < 0) {
        logInfo("Could not initialize stream parameters");
        return false;
    }
    return true;
}

bool FFAudioWriter::addStreamCopy(const AVCodecParameters* parameters) {
    AVStream* stream = mOutput.addStream(nullptr);
    if (!stream) {
        logInfo("Failed allocating output stream");
        return false;
    }
    if (!parameters || avcodec_parameters_copy(stream->codecpar, parameters) < 0) {
        logInfo("Failed to copy codec parameters");
        return false;
    }
    stream->codecpar->codec_tag = 0;
    mAudioStream = stream;
    return true;
}

bool FFAudioWriter::open() {
    return mOutput.open(false);
}

int32_t FFAudioWriter::writeAudioFrame(const AVFrame* frame, int, int32_t* gotPacket) {
    if (gotPacket) *gotPacket = 0;
    if (!mHasAudio || !mAudioCodec || !mOutput.writable()) return -1;
    const AVRational codecTimeBase = mAudioCodec->context()->time_base;
    FFEncoder::Outcome outcome = mAudioCodec->encode(frame, [&](AVPacket* packet) {
        ++mNumPacket;
        int written = mOutput.writePacket(packet, codecTimeBase, mAudioStream);
        if (written < 0) logInfo("av_interleaved_write_frame() error, %d", written);
        return written;
    });
    if (outcome.result < 0 && !outcome.writeFailed)
        logInfo("avcodec_encode_audio2() error, %d", outcome.result);
    if (gotPacket) *gotPacket = outcome.gotPacket ? 1 : 0;
    return outcome.result;
}

int32_t FFAudioWriter::writeCopiedPacket(AVPacket* packet, AVRational sourceTimeBase) {
    if (mHasAudio || !mAudioStream || !packet || !mOutput.writable()) return -1;
    packet->pos = -1;
    int written = mOutput.writePacket(packet, sourceTimeBase, mAudioStream);
    if (written < 0) logInfo("av_interleaved_write_frame(): error, %d", written);
    return written;
}

int32_t FFAudioWriter::finish() {
    logInfo("FFAudioWriter close()");
    // Without a header there is no file to complete: no trailer is written.
    if (!mOutput.writable()) return 1;
    if (mAudioCodec) {
        int32_t got = 0;
        int32_t result = 0;
        do {
            result = writeAudioFrame(nullptr, 0, &got);
        } while (result >= 0 && got);
        if (result < 0) logInfo("FFAudioWriter Flushing encoder failed");
    }
    int trailer = mOutput.writeTrailer();
    if (trailer < 0) logInfo("FFAudioWriter Error occurred");
    logInfo("FFAudioWriter finish to close and video mNumPacket: %d", mNumPacket);
    return trailer != 0 ? 1 : 0;
}

const AVCodecContext* FFAudioWriter::audioCodecContext() const {
    return mAudioCodec ? mAudioCodec->context() : nullptr;
}

}  // namespace KYVideoEngine::Core
