#include "Render/Media/FFMediaWriter.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
}

#include "Render/log/corelog.h"

namespace KYVideoEngine::Core {
namespace {

void reportStreamError(int32_t* error, int32_t value) {
    if (error) *error = value;
}

// One tick of the codec time base is one frame: 1000 / trunc(fps * 1000),
// computed in single precision so that 29.97 gives 1000/29970.
AVRational frameTimeBase(float fps) {
    return AVRational{1000, static_cast<int>(fps * 1000.0f)};
}

}  // namespace

FFMediaWriter::FFMediaWriter(const std::string& path) : mOutput(path) {}

FFMediaWriter::~FFMediaWriter() = default;

bool FFMediaWriter::addVideoStream(int32_t width, int32_t height, float fps, int32_t* error) {
    mHasVideo = true;
    mWidth = width;
    mHeight = height;
    reportStreamError(error, kStreamError);

    const AVCodec* encoder = avcodec_find_encoder(AV_CODEC_ID_H264);
    if (!encoder) {
        logInfo("Could not find encoder: libx264");
        return false;
    }
    AVStream* stream = mOutput.addStream(encoder);
    if (!stream) {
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
    context->time_base = frameTimeBase(fps);
    context->gop_size = static_cast<int>(fps);
    context->pix_fmt = AV_PIX_FMT_YUV420P;
    mVideoBitRate = static_cast<int64_t>(static_cast<float>(int64_t(width) * height) * fps * mBitRateFactor);
    context->bit_rate = mVideoBitRate;
    context->refs = 4;
    if (mOutput.wantsGlobalHeader()) context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;

    AVDictionary* options = nullptr;
    av_dict_set(&options, "preset", "ultrafast", 0);
    int opened = avcodec_open2(context.get(), encoder, &options);
    av_dict_free(&options);
    if (opened < 0) {
        char text[64] = {};
        av_strerror(opened, text, sizeof text);
        logInfo("Fail to avcodec_open2 video_codec:%s", text);
        return false;
    }
    if (avcodec_parameters_from_context(stream->codecpar, context.get()) < 0) {
        logInfo("Could not initialize stream parameters");
        return false;
    }
    stream->time_base = context->time_base;
    mVideoStream = stream;
    mVideoCodec = std::make_unique<FFEncoder>(std::move(context));
    reportStreamError(error, 0);
    return true;
}

bool FFMediaWriter::addAudioStream(int64_t bitRate, int32_t sampleRate, int32_t channels, AVRational timeBase,
                                   int32_t sampleFormat) {
    mHasAudio = true;
    const AVCodec* encoder = avcodec_find_encoder(AV_CODEC_ID_AAC);
    if (!encoder) {
        logInfo("Could not find encoder: AAC");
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
    context->sample_fmt = static_cast<AVSampleFormat>(sampleFormat);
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

bool FFMediaWriter::open() {
    if (!mOutput.open(true)) return false;
    if (mHasVideo && mVideoCodec) {
        mRgbaToYuv = FFRgbaConverter::create(mWidth, mHeight, AV_PIX_FMT_YUV420P, SWS_BICUBIC);
    }
    return true;
}

int32_t FFMediaWriter::writeVideoFrame(const uint8_t* rgba, int32_t pts, int32_t, int32_t* gotPacket) {
    if (gotPacket) *gotPacket = 0;
    if (!rgba || !mVideoCodec || !mRgbaToYuv || !mOutput.writable()) return -1;
    AVFrame* yuv = mRgbaToYuv->convert(rgba);
    if (!yuv) return AVERROR(ENOMEM);
    yuv->pict_type = AV_PICTURE_TYPE_NONE;
    yuv->pts = pts;
    return encodeVideo(yuv, gotPacket);
}

int32_t FFMediaWriter::writeVideoFrame(const uint8_t* rgba, size_t size, int32_t pts, int32_t unused,
                                       int32_t* gotPacket) {
    if (gotPacket) *gotPacket = 0;
    if (!mRgbaToYuv || size < static_cast<size_t>(mRgbaToYuv->rgbaBytes())) return -1;
    return writeVideoFrame(rgba, pts, unused, gotPacket);
}

int32_t FFMediaWriter::encodeVideo(const AVFrame* frame, int32_t* gotPacket) {
    if (gotPacket) *gotPacket = 0;
    if (!mHasVideo || !mVideoCodec || !mOutput.writable()) return -1;
    const AVRational codecTimeBase = mVideoCodec->context()->time_base;
    FFEncoder::Outcome outcome = mVideoCodec->encode(frame, [&](AVPacket* packet) {
        ++mNumPacket;
        // One tick of the codec time base is one frame; without a duration the
        // container would give the last frame none and players would drop it.
        if (packet->duration <= 0) packet->duration = 1;
        int written = mOutput.writePacket(packet, codecTimeBase, mVideoStream);
        if (written < 0) logInfo("av_interleaved_write_frame(): error");
        return written;
    });
    if (outcome.result < 0 && !outcome.writeFailed) logInfo("avcodec_encode_video2() error");
    if (gotPacket) *gotPacket = outcome.gotPacket ? 1 : 0;
    return outcome.result;
}

int32_t FFMediaWriter::writeAudioFrame(const AVFrame* frame, int, int32_t* gotPacket) {
    if (gotPacket) *gotPacket = 0;
    if (!mHasAudio || !mAudioCodec || !mOutput.writable()) return -1;
    const AVRational codecTimeBase = mAudioCodec->context()->time_base;
    FFEncoder::Outcome outcome = mAudioCodec->encode(frame, [&](AVPacket* packet) {
        int written = mOutput.writePacket(packet, codecTimeBase, mAudioStream);
        if (written < 0) logInfo("av_interleaved_write_frame() error");
        return written;
    });
    if (outcome.result < 0 && !outcome.writeFailed) logInfo("avcodec_encode_audio2() error");
    if (gotPacket) *gotPacket = outcome.gotPacket ? 1 : 0;
    return outcome.result;
}

int32_t FFMediaWriter::finish() {
    // Without a header there is no file to complete: no trailer is written.
    if (!mOutput.writable()) return 1;
    bool flushFailed = false;
    int32_t got = 0;
    if (mAudioCodec) {
        int32_t result = 0;
        do {
            result = writeAudioFrame(nullptr, 0, &got);
        } while (result >= 0 && got);
        flushFailed = result < 0;
    }
    if (mVideoCodec) {
        int32_t result = 0;
        do {
            result = encodeVideo(nullptr, &got);
        } while (result >= 0 && got);
        flushFailed = flushFailed || result < 0;
    }
    if (flushFailed) logInfo("FFMediaWriter Flushing encoder failed");
    int trailer = mOutput.writeTrailer();
    if (trailer < 0) logInfo("FFMediaWriter Error occurred");
    return trailer != 0 ? 1 : 0;
}

bool FFMediaWriter::addStreamCopy(const AVCodecParameters* parameters) {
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

int32_t FFMediaWriter::writeCopiedAudioPacket(AVPacket* packet, AVRational sourceTimeBase) {
    if (mHasAudio || !mAudioStream || !packet || !mOutput.writable()) return -1;
    packet->pos = -1;
    int written = mOutput.writePacket(packet, sourceTimeBase, mAudioStream);
    if (written < 0) logInfo("av_interleaved_write_frame(): error");
    return written;
}

const AVCodecContext* FFMediaWriter::videoCodecContext() const {
    return mVideoCodec ? mVideoCodec->context() : nullptr;
}

const AVCodecContext* FFMediaWriter::audioCodecContext() const {
    return mAudioCodec ? mAudioCodec->context() : nullptr;
}

}  // namespace KYVideoEngine::Core
