/*
 * Encodes pictures and sound, or passes on audio that is already encoded, into the one container
 * held by mOutput. Streams are added first, open() then writes the header and makes the RGBA
 * converter, and finish() drains the encoders before the trailer. Pictures come as RGBA to
 * convert, as packed Y'CbCr to copy or as planes to borrow, and the three paths meet in
 * encodeVideo(). The writing methods ask mOutput.writable() first, so a frame or packet that comes
 * before the header or after the trailer gives -1.
 */
#include "Render/Media/FFMediaWriter.h"

#include <algorithm>
#include <string>
#include <thread>

extern "C" {
#include <libavutil/error.h>
#include <libavutil/imgutils.h>
}

#include "Render/Media/FFWriterStreams.h"
#include "Render/log/corelog.h"

namespace KYVideoEngine::Core {
namespace {

// Callers may pass null when they don't want the code.
void reportStreamError(int32_t* error, int32_t value) {
    if (error) *error = value;
}

// Adds the time from its making to its end to a sum.
class SpanTimer {
public:
    // Keeps a reference to the sum, which must outlive the timer. The steady clock doesn't jump
    // when the system time is set.
    explicit SpanTimer(std::chrono::nanoseconds& sum) : mSum(sum), mStart(std::chrono::steady_clock::now()) {}
    ~SpanTimer() { mSum += std::chrono::steady_clock::now() - mStart; }
    SpanTimer(const SpanTimer&) = delete;
    SpanTimer& operator=(const SpanTimer&) = delete;

private:
    std::chrono::nanoseconds& mSum;
    std::chrono::steady_clock::time_point mStart;
};

// The owner of planes an encoder's frame refers to, let go with the frame's
// last reference.
void releaseOwner(void* opaque, uint8_t* /*data*/) {
    // Deletes the heap copy made in writeYuvPlanes, which gives up that one share of the planes.
    delete static_cast<std::shared_ptr<const void>*>(opaque);
}

// The encoder's frame threads, each holding a picture in flight (some 13 MB
// at 1080p): x264's own choice, one and a half per core, held to 12. An
// export decodes, draws and converts beside the encoder, which at 12 keeps
// pace with the frames handed to it while holding some 140 MB less.
constexpr unsigned kMostEncoderThreads = 12;

// hardware_concurrency() may give 0 when the count is unknown, which counts as one core here. One
// core gives 1 thread (3 / 2 rounded down), four give 6, eight give 12, and sixteen would give 24
// but are held to 12.
unsigned encoderThreads() {
    const unsigned cores = std::max(std::thread::hardware_concurrency(), 1u);
    return std::clamp(cores * 3 / 2, 1u, kMostEncoderThreads);
}

}  // namespace

FFMediaWriter::FFMediaWriter(const std::string& path) : mOutput(path) {}

// Members go in reverse order of declaration: the encoders and the converter first, mOutput last,
// whose destructor frees the context with the streams that mVideoStream and mAudioStream point to.
FFMediaWriter::~FFMediaWriter() = default;

bool FFMediaWriter::addVideoStream(int32_t width, int32_t height, float fps, int32_t* error) {
    mHasVideo = true;
    mWidth = width;
    mHeight = height;
    mColour = YuvColorSpace::forOutput(width, height);
    // The error is set before anything can fail, so both early returns leave it in place; only the
    // end of the method clears it to 0.
    reportStreamError(error, kStreamError);

    const AVCodec* encoder = avcodec_find_encoder(AV_CODEC_ID_H264);
    if (!encoder) {
        logInfo("Could not find encoder: libx264");
        return false;
    }
    const auto setup = [&](AVCodecContext* context, AVDictionary** options) {
        context->pix_fmt = AV_PIX_FMT_YUV420P;
        mColour.tag(context);
        // The product of width and height is taken in 64 bits, so large sizes don't overflow an
        // int. At 1920 x 1080, 30 fps and factor 0.25 this is 2073600 * 30 * 0.25 = 15552000 bits
        // per second. A factor set after this has run no longer changes the rate.
        mVideoBitRate =
            static_cast<int64_t>(static_cast<float>(int64_t(width) * height) * fps * mBitRateFactor);
        context->bit_rate = mVideoBitRate;
        av_dict_set(options, "preset", "ultrafast", 0);
        av_dict_set(options, "threads", std::to_string(encoderThreads()).c_str(), 0);
    };
    if (!addVideoEncoderStream(mOutput, encoder, width, height, fps, setup, mVideoStream, mVideoCodec)) {
        return false;
    }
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
    return addAudioEncoderStream(mOutput, encoder, static_cast<AVSampleFormat>(sampleFormat), bitRate,
                                 sampleRate, channels, timeBase, mAudioStream, mAudioCodec);
}

// The streams must be added before this, since the header describes them. The converter is made
// only for a video encoder, and only RGBA pictures need it: writeYuvFrame and writeYuvPlanes work
// without it.
bool FFMediaWriter::open() {
    if (!mOutput.open(true)) return false;
    if (mHasVideo && mVideoCodec) {
        mRgbaToYuv = FFRgbaConverter::create(mWidth, mHeight, AV_PIX_FMT_YUV420P, SWS_BICUBIC, mColour);
    }
    return true;
}

int32_t FFMediaWriter::writeVideoFrame(const uint8_t* rgba, int32_t pts, int32_t, int32_t* gotPacket) {
    if (gotPacket) *gotPacket = 0;
    if (!rgba || !mVideoCodec || !mRgbaToYuv || !mOutput.writable()) return -1;
    AVFrame* yuv = nullptr;
    {
        // The inner block ends the timer before encodeVideo, so the encoder's time stays out of
        // this sum.
        const SpanTimer timer(mConversionTime);
        yuv = mRgbaToYuv->convert(rgba);
    }
    if (!yuv) return AVERROR(ENOMEM);
    // The converter hands out the same frame each time, so the type is set anew for each picture;
    // NONE leaves the choice of key frames to the encoder.
    yuv->pict_type = AV_PICTURE_TYPE_NONE;
    yuv->pts = pts;
    return encodeVideo(yuv, gotPacket);
}

int32_t FFMediaWriter::writeVideoFrame(const uint8_t* rgba, size_t size, int32_t pts, int32_t unused,
                                       int32_t* gotPacket, bool bottomUp) {
    if (gotPacket) *gotPacket = 0;
    // The converter is checked first because it tells how many bytes a picture takes. A short
    // buffer is refused here, before swscale could read past its end.
    if (!mRgbaToYuv || size < static_cast<size_t>(mRgbaToYuv->rgbaBytes())) return -1;
    if (!bottomUp) return writeVideoFrame(rgba, pts, unused, gotPacket);
    if (!rgba || !mVideoCodec || !mOutput.writable()) return -1;
    AVFrame* yuv = nullptr;
    {
        const SpanTimer timer(mConversionTime);
        // The converter starts at the last row and steps backwards through the buffer, so the
        // picture is turned over without an extra copy.
        yuv = mRgbaToYuv->convert(rgba, true);
    }
    if (!yuv) return AVERROR(ENOMEM);
    yuv->pict_type = AV_PICTURE_TYPE_NONE;
    yuv->pts = pts;
    return encodeVideo(yuv, gotPacket);
}

int32_t FFMediaWriter::writeYuvFrame(const uint8_t* packed, size_t size, int32_t pts, int32_t* gotPacket) {
    if (gotPacket) *gotPacket = 0;
    const Yuv420Layout layout = yuvLayout();
    if (!packed || size < layout.bytes() || !mVideoCodec || !mOutput.writable()) return -1;
    // The frame is made with the first picture and reused after that. It moves into mYuvFrame only
    // once it has its buffer, so a failed allocation leaves the member null and the next call
    // tries again.
    if (!mYuvFrame) {
        AVFramePtr frame(av_frame_alloc());
        if (!frame) return AVERROR(ENOMEM);
        frame->format = AV_PIX_FMT_YUV420P;
        frame->width = mWidth;
        frame->height = mHeight;
        mColour.tag(frame.get());
        if (av_frame_get_buffer(frame.get(), 0) < 0) return AVERROR(ENOMEM);
        mYuvFrame = std::move(frame);
    }
    const SpanTimer timer(mConversionTime);
    // The encoder may still hold the last picture: the frame then moves to
    // a new buffer.
    if (av_frame_make_writable(mYuvFrame.get()) < 0) return AVERROR(ENOMEM);
    AVFrame* frame = mYuvFrame.get();
    const size_t offsets[3] = {0, layout.cbOffset(), layout.crOffset()};
    const int widths[3] = {layout.width, layout.chromaWidth(), layout.chromaWidth()};
    const int heights[3] = {layout.height, layout.chromaHeight(), layout.chromaHeight()};
    for (int plane = 0; plane < 3; ++plane) {
        // Copied row by row, since FFmpeg may pad the rows of its frame to a linesize other than
        // the layout's stride. The three packed planes share one stride; only their widths and
        // heights differ.
        av_image_copy_plane(frame->data[plane], frame->linesize[plane], packed + offsets[plane],
                            layout.stride(), widths[plane], heights[plane]);
    }
    frame->pict_type = AV_PICTURE_TYPE_NONE;
    frame->pts = pts;
    return encodeVideo(frame, gotPacket);
}

// The layout must equal the stream's, as nothing is scaled or repacked here. A picture that is
// refused lets go of owner on return.
int32_t FFMediaWriter::writeYuvPlanes(const uint8_t* packed, const Yuv420Layout& layout,
                                      std::shared_ptr<const void> owner, int32_t pts, int32_t* gotPacket) {
    if (gotPacket) *gotPacket = 0;
    if (!packed || !(layout == yuvLayout()) || !mVideoCodec || !mOutput.writable()) return -1;
    AVFramePtr frame(av_frame_alloc());
    if (!frame) return AVERROR(ENOMEM);
    // FFmpeg's buffer carries only a plain pointer, so the shared pointer moves to the heap. From
    // the moment av_buffer_create succeeds the buffer owns it and releaseOwner deletes it; when
    // that call fails, it is deleted here.
    auto* held = new std::shared_ptr<const void>(std::move(owner));
    // Read only: the encoder copies the samples if it ever needs to change them.
    frame->buf[0] = av_buffer_create(const_cast<uint8_t*>(packed), static_cast<size_t>(layout.bytes()),
                                     releaseOwner, held, AV_BUFFER_FLAG_READONLY);
    if (!frame->buf[0]) {
        delete held;
        return AVERROR(ENOMEM);
    }
    frame->format = AV_PIX_FMT_YUV420P;
    frame->width = mWidth;
    frame->height = mHeight;
    mColour.tag(frame.get());
    const size_t offsets[3] = {0, layout.cbOffset(), layout.crOffset()};
    for (int plane = 0; plane < 3; ++plane) {
        // All three planes lie inside the single buffer in buf[0], so one reference keeps them all
        // alive. References the encoder takes outlast this local frame, and owner with them.
        frame->data[plane] = const_cast<uint8_t*>(packed) + offsets[plane];
        frame->linesize[plane] = layout.stride();
    }
    frame->pict_type = AV_PICTURE_TYPE_NONE;
    frame->pts = pts;
    return encodeVideo(frame.get(), gotPacket);
}

// A null frame drains the encoder and is not shown to the observer.
int32_t FFMediaWriter::encodeVideo(const AVFrame* frame, int32_t* gotPacket) {
    if (gotPacket) *gotPacket = 0;
    if (!mHasVideo || !mVideoCodec || !mOutput.writable()) return -1;
    if (frame && mObserver) mObserver(*frame);
    return encodeVideoPackets(*mVideoCodec, mOutput, mVideoStream, frame, mNumPacket, gotPacket);
}

int32_t FFMediaWriter::writeAudioFrame(const AVFrame* frame, int, int32_t* gotPacket) {
    if (gotPacket) *gotPacket = 0;
    if (!mHasAudio || !mAudioCodec || !mOutput.writable()) return -1;
    const AVRational codecTimeBase = mAudioCodec->context()->time_base;
    // Packets come out in the encoder's time base, and writePacket turns them to the stream's. The
    // result of each write goes back to encode(), and writeFailed tells such a failure from one of
    // the encoder, so that it is logged once.
    FFEncoder::Outcome outcome = mAudioCodec->encode(frame, [&](AVPacket* packet) {
        int written = mOutput.writePacket(packet, codecTimeBase, mAudioStream);
        if (written < 0) logInfo("av_interleaved_write_frame() error");
        return written;
    });
    if (outcome.result < 0 && !outcome.writeFailed) logInfo("avcodec_encode_audio2() error");
    if (gotPacket) *gotPacket = outcome.gotPacket ? 1 : 0;
    return outcome.result;
}

// A second call, or one after discard(), also gives 1, since the output is no longer writable.
int32_t FFMediaWriter::finish() {
    // Without a header there is no file to complete: no trailer is written.
    if (!mOutput.writable()) return 1;
    bool flushFailed = false;
    int32_t got = 0;
    if (mAudioCodec) {
        int32_t result = 0;
        // Each call with null resets got before it does anything else, so the loop ends when no
        // packet came out or on an error. A failure in the audio encoder keeps neither the video
        // encoder from being drained nor the trailer from being written.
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
    // writeTrailer gives 0, a negative FFmpeg error or 1; whatever isn't 0 becomes 1.
    return trailer != 0 ? 1 : 0;
}

// The stream takes the place of the encoded one in mAudioStream, but mHasAudio stays false: that
// is how writeCopiedAudioPacket tells a copied stream from an encoded one.
bool FFMediaWriter::addStreamCopy(const AVCodecParameters* parameters) {
    AVStream* stream = addCopiedStream(mOutput, parameters);
    if (!stream) return false;
    mAudioStream = stream;
    return true;
}

int32_t FFMediaWriter::writeCopiedAudioPacket(AVPacket* packet, AVRational sourceTimeBase) {
    if (mHasAudio || !mAudioStream || !packet || !mOutput.writable()) return -1;
    // The position is a byte offset in the source file and means nothing in the new one; -1 marks
    // it unknown.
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
