/*
 * Encodes RGBA pictures into a single video stream that keeps alpha, and writes it to one output
 * file. The codec is settled at construction from the file extension; later steps look up the
 * matching variant for encoder name, pixel format, scaler flags and private options. The order of
 * calls is addVideoStream, open, writeVideoFrame for each picture, then finish. Pictures pass
 * through a converter that open creates, so they are refused before it, and finish drains the
 * encoder through the same encodeVideo that frames take.
 */
#include "Render/Media/FFTransparentVideoWriter.h"

extern "C" {
#include <libavutil/error.h>
#include <libavutil/opt.h>
}

#include "Render/Core/FileUtils.h"
#include "Render/Core/StringUtils.h"
#include "Render/Media/FFWriterStreams.h"
#include "Render/log/corelog.h"

namespace KYVideoEngine::Core {
namespace {

// What differs between the two codecs.
struct CodecVariant {
    const char* encoderName;
    const char* missingMessage;
    AVPixelFormat pixelFormat;
    int swsFlags;
    // Private options of the encoder, name and value.
    const char* options[4][2];
};

const CodecVariant kProRes4444{
    "prores_ks",
    "Could not find encoder: Apple ProRes 444",
    AV_PIX_FMT_YUVA444P10LE,
    SWS_BICUBIC,
    {{"profile", "4444"}, {"bits_per_mb", "8000"}, {"vendor", "apl0"}, {nullptr, nullptr}},
};

// FFmpeg's libvpx wrapper refuses an alpha plane while alternate reference frames are on, so
// auto-alt-ref has to stay 0 with this pixel format.
const CodecVariant kVp8{
    "libvpx",
    "Could not find encoder:  libvpx",
    AV_PIX_FMT_YUVA420P,
    SWS_FAST_BILINEAR,
    {{"speed", "4"}, {"quality", "realtime"}, {"cpu-used", "4"}, {"auto-alt-ref", "0"}},
};

const CodecVariant* variantOf(int32_t codecKind) {
    switch (codecKind) {
        case FFTransparentVideoWriter::kCodecProRes4444:
            return &kProRes4444;
        case FFTransparentVideoWriter::kCodecVp8:
            return &kVp8;
        default:
            return nullptr;
    }
}

// Compares the whole name: "mov" matches, a list such as "mov,mp4" does not.
bool isMp4Family(const std::string& formatName) {
    return formatName == "mp4" || formatName == "mov" || formatName == "3gp";
}

}  // namespace

// The extension is lowered first, so "clip.MOV" gives ProRes and "clip.webm" gives VP8.
FFTransparentVideoWriter::FFTransparentVideoWriter(const std::string& path)
    : mCodecKind(stringToLower(fileExtension(path)) == "mov" ? kCodecProRes4444 : kCodecVp8),
      mOutput(announce(path)) {}

const std::string& FFTransparentVideoWriter::announce(const std::string& path) {
    logInfo("FFTransparentVideoWriter(): %s", path.c_str());
    return path;
}

// Does not call finish: the owner must do so first to drain the encoder and write the trailer.
FFTransparentVideoWriter::~FFTransparentVideoWriter() {
    mRgbaToTarget.reset();
    mVideoCodec.reset();
    logInfo("FFTransparentVideoWriter release finish");
}

bool FFTransparentVideoWriter::addVideoStream(int32_t width, int32_t height, float fps, int32_t* error) {
    // Failure is reported up front, so each early return leaves it set; only the last step clears
    // it.
    if (error) *error = kStreamError;
    const CodecVariant* variant = variantOf(mCodecKind);
    if (!variant) return false;
    // Records that a stream was requested, not that its encoder opened, which is why other methods
    // also test mVideoCodec.
    mHasVideo = true;
    mWidth = width;
    mHeight = height;

    const AVCodec* encoder = avcodec_find_encoder_by_name(variant->encoderName);
    if (!encoder) {
        logInfo("%s", variant->missingMessage);
        return false;
    }
    const auto setup = [&](AVCodecContext* context, AVDictionary**) {
        context->pix_fmt = variant->pixelFormat;
        // The area is multiplied in 64 bits to avoid overflow: 1920 x 1080 at 30 fps gives
        // 62,208,000 bits per second.
        context->bit_rate = static_cast<int64_t>(static_cast<float>(int64_t(width) * height) * fps);
        // These containers keep the codec's parameters in the file header instead of in the
        // stream.
        if (isMp4Family(mOutput.formatName())) context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        for (const auto& option : variant->options) {
            if (option[0]) av_opt_set(context->priv_data, option[0], option[1], 0);
        }
    };
    if (!addVideoEncoderStream(mOutput, encoder, width, height, fps, setup, mVideoStream, mVideoCodec)) {
        return false;
    }
    if (error) *error = 0;
    return true;
}

bool FFTransparentVideoWriter::open() {
    if (!mOutput.open(true)) return false;
    const CodecVariant* variant = variantOf(mCodecKind);
    if (mHasVideo && mVideoCodec && variant) {
        mRgbaToTarget = FFRgbaConverter::create(mWidth, mHeight, variant->pixelFormat, variant->swsFlags);
    }
    return true;
}

int32_t FFTransparentVideoWriter::writeVideoFrame(const uint8_t* rgba, int32_t pts, int32_t,
                                                  int32_t* gotPacket) {
    if (gotPacket) *gotPacket = 0;
    if (!rgba || !mVideoCodec || !mRgbaToTarget || !mOutput.writable()) return -1;
    AVFrame* target = mRgbaToTarget->convert(rgba);
    if (!target) return AVERROR(ENOMEM);
    // The converter's frame is reused, so its fields are set again each time; NONE leaves the
    // picture type to the encoder.
    target->pict_type = AV_PICTURE_TYPE_NONE;
    target->pts = pts;
    // Neither codec is H.264: the quality follows the context's setting.
    target->quality = mVideoCodec->context()->global_quality;
    return encodeVideo(target, gotPacket);
}

int32_t FFTransparentVideoWriter::writeVideoFrame(const uint8_t* rgba, size_t size, int32_t pts,
                                                  int32_t unused, int32_t* gotPacket) {
    if (gotPacket) *gotPacket = 0;
    // A 1920 x 1080 picture needs 8,294,400 bytes; a larger buffer passes and its surplus is
    // ignored.
    if (!mRgbaToTarget || size < static_cast<size_t>(mRgbaToTarget->rgbaBytes())) return -1;
    return writeVideoFrame(rgba, pts, unused, gotPacket);
}

int32_t FFTransparentVideoWriter::encodeVideo(AVFrame* frame, int32_t* gotPacket) {
    if (gotPacket) *gotPacket = 0;
    if (!mHasVideo || !mVideoCodec || !mOutput.writable()) return -1;
    return encodeVideoPackets(*mVideoCodec, mOutput, mVideoStream, frame, mNumPacket, gotPacket);
}

int32_t FFTransparentVideoWriter::finish() {
    logInfo("FFTransparentVideoWriter close()");
    // Without a header there is no file to complete: no trailer is written.
    if (!mOutput.writable()) return 1;
    if (mVideoCodec) {
        int32_t got = 0;
        int32_t result = 0;
        do {
            // A null frame starts the drain, and the loop repeats while packets come out. The
            // encoder takes no pictures afterwards.
            result = encodeVideo(nullptr, &got);
        } while (result >= 0 && got);
        if (result < 0) logInfo("FFTransparentVideoWriter Flushing encoder failed");
    }
    int trailer = mOutput.writeTrailer();
    if (trailer < 0) logInfo("FFTransparentVideoWriter Error occurred");
    logInfo("FFTransparentVideoWriter finish to close and video mNumPacket: %d", mNumPacket);
    // A failed drain is only logged; the trailer alone decides between 0 for success and 1.
    return trailer != 0 ? 1 : 0;
}

const AVCodecContext* FFTransparentVideoWriter::videoCodecContext() const {
    return mVideoCodec ? mVideoCodec->context() : nullptr;
}

}  // namespace KYVideoEngine::Core
