#include "Render/Media/FFVideoReader.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <mutex>

extern "C" {
#include <libavutil/display.h>
#include <libavutil/imgutils.h>
#include <libavutil/pixdesc.h>
}

#include "Render/Core/TimeFunctions.h"
#include "Render/Media/FFAlphaDecoder.h"
#include "Render/Media/FFContainerLength.h"
#include "Render/Media/FFErrorText.h"
#include "Render/Media/FFFrameCount.h"
#include "Render/Media/FFKeyframeSeek.h"
#include "Render/Media/FFOpenDeadline.h"
#include "Render/Media/FFScaler.h"
#include "Render/Media/FFTransportStreamTail.h"
#include "Render/Media/PixelFormatCodes.h"
#include "Render/log/CLocaleScope.h"
#include "Render/log/corelog.h"

namespace KYVideoEngine::Core {
namespace {

constexpr int kDecoderThreads = 4;
// Targets at most this many frames ahead are decoded to instead of sought.
constexpr double kForwardDecodeFrames = 4.0;
// Data that stops more than this before the announced end (and more than
// two frames) is a file cut off, not the last frame's rounding.
constexpr double kEarlyEndSeconds = 0.5;
// Seeks of one exact seek, at most.
constexpr int kMaxSeekPasses = 32;
// How far back (1, 4 and 16 seconds) a seek looks for a frame that decodes
// when none does from the keyframe at the target.
constexpr int64_t kMaxBackSeconds = 16;
// A time this close before a frame's start counts as its start: the sums of
// frame steps that callers ask with, and the whole microseconds of the frame
// cache's keys, fall short of a start by less; two frames' starts lie much
// further apart.
constexpr double kStartTolerance = 2e-6;

bool nearZero(double value) {
    return std::fabs(static_cast<float>(value)) <= 1e-6f;
}

// FFmpeg's log level is process-wide; set it once instead of on every open,
// so that readers made on several threads never race on it.
void limitFFmpegLog() {
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_level(AV_LOG_ERROR); });
}

int64_t startTimeOf(const AVStream* stream) {
    return stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time;
}

// Truncation to int64 of a value that may be out of range or not a number.
int64_t truncateToInt64(double value) {
    if (!std::isfinite(value)) return 0;
    if (value >= 9.2e18) return INT64_MAX;
    if (value <= -9.2e18) return INT64_MIN;
    return static_cast<int64_t>(value);
}

// The last tick at or before the time, in the time base: a frame is shown
// from its start on, never before it. Halves are not rounded up, which on a
// time base as coarse as the frame rate would show the next frame early.
int64_t ticksAtOrBefore(double seconds, AVRational timeBase) {
    if (timeBase.num <= 0 || timeBase.den <= 0) return 0;
    const double ticks = (seconds + kStartTolerance) * timeBase.den / timeBase.num;
    return truncateToInt64(std::floor(ticks));
}

// FFmpeg's best video stream, but never a picture attached to the file
// (the cover art of an MP3 or M4A): a file with no other video has none.
int bestVideoStream(AVFormatContext* format, const AVCodec** decoder) {
    auto attached = [&](int index) {
        return format->streams[index]->disposition & AV_DISPOSITION_ATTACHED_PIC;
    };
    const int best = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, decoder, 0);
    if (best < 0 || !attached(best)) return best;
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        const int index = static_cast<int>(i);
        if (format->streams[i]->codecpar->codec_type != AVMEDIA_TYPE_VIDEO || attached(index)) continue;
        const int found = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, index, -1, decoder, 0);
        if (found >= 0) return found;
    }
    *decoder = nullptr;
    return AVERROR_STREAM_NOT_FOUND;
}

}  // namespace

FFVideoReader::FFVideoReader(const std::string& path, int32_t requestedFormat)
    : mRequestedFormat(requestedFormat),
      mDecodeFrame(av_frame_alloc()),
      mAhead(av_frame_alloc()),
      mPath(path) {
    limitFFmpegLog();
    open();
}

FFVideoReader::~FFVideoReader() {
    mStream.reset();
    mCurrent.reset();
    mFormat.reset();
    mScaler.reset();
    mConvertedFrame.reset();
    mDecodeFrame.reset();
    mAhead.reset();
}

bool FFVideoReader::open() {
    // Opening and probing are bounded in time (FFOpenDeadline); a context
    // that can't be allocated is left to avformat_open_input to report.
    const FFOpenDeadline deadline;
    AVFormatContext* format = FFOpenDeadline::makeContext();
    int result = avformat_open_input(&format, mPath.c_str(), nullptr, nullptr);
    if (result < 0) {
        logError("Could not open source file %s error: %s", mPath.c_str(), ffErrorText(result).c_str());
        return false;
    }
    mFormat.reset(format);
    result = avformat_find_stream_info(format, nullptr);
    if (result < 0) {
        logError("Could not find stream file %s error: %s", mPath.c_str(), ffErrorText(result).c_str());
        return false;
    }
    result = openCodecContext();
    if (result < 0) {
        logError("Could not open codec file %s error: %s", mPath.c_str(), ffErrorText(result).c_str());
        return false;
    }
    fillMetadata();
    mCutPacketPosition = FFTransportStreamTail::cutPacketPosition(format, mStream->mStream, mPath);
    return true;
}

int FFVideoReader::openCodecContext() {
    const AVCodec* decoder = nullptr;
    const int index = bestVideoStream(mFormat.get(), &decoder);
    if (index < 0) return index;
    AVStream* stream = mFormat->streams[index];
    decoder = alphaDecoderFor(stream, decoder, mPath);
    const char* kind = av_get_media_type_string(AVMEDIA_TYPE_VIDEO);
    AVCodecContextPtr codec(avcodec_alloc_context3(decoder));
    if (!codec) {
        logError("Failed to allocate the %s codec context\n", kind);
        return AVERROR(ENOMEM);
    }
    int result = avcodec_parameters_to_context(codec.get(), stream->codecpar);
    if (result < 0) {
        logError("Failed to copy %s codec parameters to decoder context\n", kind);
        return result;
    }
    codec->thread_count = kDecoderThreads;
    result = avcodec_open2(codec.get(), decoder, nullptr);
    if (result < 0) {
        logWarn("Failed to open %s codec", kind);
        return result;
    }
    // A picture without a size cannot be converted or uploaded.
    if (codec->width <= 0 || codec->height <= 0) return AVERROR_INVALIDDATA;

    mSourceFormat = codec->pix_fmt;
    mOutputFormat = mRequestedFormat == 0 ? mSourceFormat : toAVPixelFormat(mRequestedFormat);
    mCurrent = std::make_unique<FFDecodedFrame>();
    mStream = std::make_unique<FFStreamContext>();
    mStream->mIndex = index;
    mStream->mCodec = std::move(codec);
    mStream->mStream = stream;
    return index;
}

void FFVideoReader::fillMetadata() {
    const AVStream* stream = mStream->mStream;
    const AVCodecContext* codec = mStream->mCodec.get();
    VideoSourceMetadata& m = mMetadata;
    // What the stream shows: an edit list's hidden samples do not count.
    const int64_t frames = shownFrameCount(mFormat.get(), stream);
    if (frames != 0) m.mFrameCount = frames;
    m.mValid = true;
    m.mFrameRate = streamFrameRate(stream);
    m.mDuration = static_cast<double>(durationMicros()) / 1000000.0;
    m.mRotation = streamRotation(stream);
    m.mWidth = codec->width;
    m.mHeight = codec->height;
    m.mPixelFormat = toEngineFormat(mOutputFormat);
    m.mBitRate = codec->bit_rate;
    m.mTimeBase = TimeUnit(codec->time_base);
    const AVRational aspect = stream->sample_aspect_ratio;
    m.mSampleAspect =
        aspect.den != 0 ? static_cast<float>(static_cast<double>(aspect.num) / aspect.den) : 0.0f;

    // Fill in what the container left out; a missing rate or duration stays
    // 0 rather than becoming a division by zero.
    if (nearZero(m.mDuration)) {
        if (m.mFrameRate > 0.0) m.mDuration = static_cast<double>(m.mFrameCount) / m.mFrameRate;
    } else if (m.mFrameRate == 0.0) {
        m.mFrameRate = static_cast<double>(m.mFrameCount) / m.mDuration;
    }
    if (nearZero(static_cast<double>(m.mFrameCount)))
        m.mFrameCount = truncateToInt64(m.mDuration * m.mFrameRate);
}

int64_t FFVideoReader::durationMicros() const {
    // The container's duration is the length already: a clock that starts
    // late (every transport stream) must not shorten it.
    return containerLengthMicros(mFormat.get());
}

double FFVideoReader::streamFrameRate(const AVStream* stream) {
    const AVRational avg = stream->avg_frame_rate;
    if (avg.num != 0 && avg.den != 0) return av_q2d(avg);
    const AVRational real = stream->r_frame_rate;
    if (real.num != 0 && real.den != 0) return av_q2d(real);
    const AVRational base = stream->time_base;
    if (base.num != 0 && base.den != 0) return av_q2d(av_inv_q(base));
    return 0.0;
}

double FFVideoReader::streamRotation(const AVStream* stream) {
    double theta = 0.0;
    const AVDictionaryEntry* tag = av_dict_get(stream->metadata, "rotate", nullptr, 0);
    if (tag && tag->value[0] != '\0' && std::string_view(tag->value) != "0") {
        CLocaleScope cLocale;
        char* end = nullptr;
        theta = std::strtod(tag->value, &end);
        if (*end != '\0' || !std::isfinite(theta)) theta = 0.0;
    }
    const uint8_t* matrix = av_stream_get_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, nullptr);
    if (matrix && theta == 0.0) {
        theta = -av_display_rotation_get(reinterpret_cast<const int32_t*>(matrix));
        if (!std::isfinite(theta)) theta = 0.0;
    }
    return theta - 360.0 * std::floor(theta / 360.0 + 0.0025);
}

bool FFVideoReader::sendNextPacket() {
    AVPacket* packet = mCurrent->mPacket.get();
    if (!mPacketPending) {
        while (true) {
            const int read = av_read_frame(mFormat.get(), packet);
            if (read < 0) {
                // End of the file (or a read error): an empty packet drains
                // the decoder.
                av_packet_unref(packet);
                noteInputEnd(read);
                packet->stream_index = mStream->mIndex;
                mInputExhausted = true;
                break;
            }
            if (packet->size != 0 && packet->stream_index == mStream->mIndex && !isCutPacket(*packet)) {
                notePacketEnd(*packet);
                break;
            }
            av_packet_unref(packet);
        }
    }
    const int result = avcodec_send_packet(mStream->mCodec.get(), mInputExhausted ? nullptr : packet);
    // A decoder with frames waiting refuses input until they are read; the
    // packet is kept and sent again after the next frame.
    mPacketPending = result == AVERROR(EAGAIN) && !mInputExhausted;
    if (!mPacketPending) av_packet_unref(packet);
    if (result < 0 && !mPacketPending) {
        logWarn("Error sending a packet for decoding");
        return false;
    }
    return true;
}

void FFVideoReader::notePacketEnd(const AVPacket& packet) {
    int64_t stamp = packet.pts != AV_NOPTS_VALUE ? packet.pts : packet.dts;
    if (stamp == AV_NOPTS_VALUE) return;
    const AVStream* stream = mStream->mStream;
    stamp = saturatingAdd(saturatingSub(stamp, startTimeOf(stream)), std::max<int64_t>(packet.duration, 0));
    mReadUpTo = std::max(mReadUpTo, static_cast<double>(stamp) * av_q2d(stream->time_base));
}

void FFVideoReader::noteInputEnd(int result) {
    if (mTroubleReported) return;
    // A file ends where its index says, give or take the last frames; one
    // whose data stops well before that (cut off while it was copied or
    // written) holds its last picture from there on, which is said once.
    const double frame = mMetadata.mFrameRate > 0.0 ? 1.0 / mMetadata.mFrameRate : 0.04;
    const double missing = mMetadata.mDuration - mReadUpTo;
    if (result == AVERROR_EOF && !(missing > std::max(kEarlyEndSeconds, 2.0 * frame))) return;
    mTroubleReported = true;
    logWarn("Video %s ends early, at %.3f s of %.3f s: %s", mPath.c_str(), mReadUpTo, mMetadata.mDuration,
            ffErrorText(result).c_str());
}

bool FFVideoReader::receiveFrame() {
    if (!isValid() || mDecoderDrained) return false;
    AVCodecContext* codec = mStream->mCodec.get();
    while (true) {
        if (!mInputExhausted && !sendNextPacket()) return false;
        const int result = avcodec_receive_frame(codec, mDecodeFrame.get());
        if (result == AVERROR_EOF) {
            mDecoderDrained = true;
            av_frame_unref(mDecodeFrame.get());
            return false;
        }
        if (result == AVERROR(EAGAIN)) {
            av_frame_unref(mDecodeFrame.get());
            if (mInputExhausted) {  // nothing more can come out
                mDecoderDrained = true;
                return false;
            }
            continue;
        }
        if (result < 0) {
            av_frame_unref(mDecodeFrame.get());
            // One line for the file: a damaged stream errs on and on, and a
            // cut one ends with half a picture after saying it ends early.
            if (!mTroubleReported)
                logWarn("Error during decoding video %s: %s", mPath.c_str(), ffErrorText(result).c_str());
            mTroubleReported = true;
            return false;
        }
        return true;
    }
}

int64_t FFVideoReader::stampOf(const AVFrame* frame, int64_t fallback) {
    int64_t pts = frame->best_effort_timestamp;
    if (pts == AV_NOPTS_VALUE) pts = frame->pts;
    return pts == AV_NOPTS_VALUE ? fallback : pts;
}

bool FFVideoReader::decodeNextFrame() {
    if (!isValid()) return false;
    if (!mHasAhead) {
        if (!receiveFrame()) return false;
        av_frame_move_ref(mAhead.get(), mDecodeFrame.get());
    }
    mHasAhead = false;
    takeAheadFrame();
    return true;
}

void FFVideoReader::takeAheadFrame() {
    AVFrame* frame = mAhead.get();
    FFDecodedFrame& current = *mCurrent;
    const int64_t pts = stampOf(frame, current.mHasFrame ? current.endPts() : 0);
    frame->pts = pts;
    current.mSeconds = static_cast<double>(pts) * av_q2d(mStream->mStream->time_base);
    av_frame_unref(current.mFrame.get());
    av_frame_move_ref(current.mFrame.get(), frame);
    current.mHasFrame = true;
    current.mNeedsConversion = true;
    current.mPts = pts;
    current.mDuration = current.mFrame->pkt_duration;
}

int64_t FFVideoReader::currentEnd() {
    const FFDecodedFrame& current = *mCurrent;
    if (!current.mHasFrame) return current.endPts();
    if (!mHasAhead && receiveFrame()) {
        av_frame_move_ref(mAhead.get(), mDecodeFrame.get());
        mHasAhead = true;
    }
    // The last frame shows until the end.
    if (!mHasAhead) return std::numeric_limits<int64_t>::max();
    // A frame lasts until the next one begins, whatever duration it
    // declares (a concatenation of parts at other rates declares the first
    // part's).
    const int64_t next = stampOf(mAhead.get(), current.endPts());
    mCurrent->mDuration = saturatingSub(next, current.mPts);
    return next;
}

void FFVideoReader::dropAhead() {
    av_frame_unref(mAhead.get());
    mHasAhead = false;
}

int64_t FFVideoReader::frameSpanTicks(double frames) const {
    return truncateToInt64(std::round((frames / mMetadata.mFrameRate) / av_q2d(mStream->mStream->time_base)));
}

bool FFVideoReader::seekTo(const TimeUnit& time) {
    if (!isValid()) return false;
    const AVStream* stream = mStream->mStream;
    const double t = timeClamp(time.seconds(), 0.0, mMetadata.mDuration);
    const int64_t target = saturatingAdd(ticksAtOrBefore(t, stream->time_base), startTimeOf(stream));
    const FFDecodedFrame& current = *mCurrent;
    if (current.mHasFrame && current.mPts <= target && target < currentEnd()) return false;

    // Steady playback steps a frame at a time: decoding on is far cheaper
    // than a seek back to the keyframe. Without a frame rate there is no
    // step size, so such streams always seek.
    if (mMetadata.mFrameRate > 0.0 && target > current.mPts &&
        saturatingSub(target, current.mPts) <= frameSpanTicks(kForwardDecodeFrames)) {
        while (currentEnd() <= target && decodeNextFrame()) {
        }
        return true;
    }
    return seekToPts(target);
}

bool FFVideoReader::seekContainer(int64_t target) {
    mDecoderDrained = false;
    mInputExhausted = false;
    mPacketPending = false;
    dropAhead();
    AVPacket* packet = mCurrent->mPacket.get();
    av_packet_unref(packet);
    ++mSeekCount;
    if (seekToKeyframeBefore(mFormat.get(), mStream->mIndex, target, packet) < 0) return false;
    avcodec_flush_buffers(mStream->mCodec.get());
    return true;
}

bool FFVideoReader::isCutPacket(const AVPacket& packet) const {
    return mCutPacketPosition >= 0 && packet.pos == mCutPacketPosition;
}

bool FFVideoReader::seekToPts(int64_t target) {
    if (!seekContainer(target)) {
        logError("av_seek_frame failed.\n");
        return false;
    }
    const FFDecodedFrame& current = *mCurrent;
    bool decoded = decodeNextFrame();
    // Nothing decodes from the keyframe found when it is a picture the file
    // lost the end of: the last frame that decodes, before it, is shown.
    const AVStream* stream = mStream->mStream;
    const int64_t second = av_rescale_q(AV_TIME_BASE, AV_TIME_BASE_Q, stream->time_base);
    for (int64_t back = second; !decoded && back <= kMaxBackSeconds * second; back *= 4) {
        if (!seekContainer(saturatingSub(target, back))) break;
        decoded = decodeNextFrame();
    }
    // The first picture may still come after the target: an MP4 without an
    // edit list indexes its keyframes by decode time, and a decoder may drop
    // pictures up to a later recovery point. One more try, from as far
    // before the target as the picture lay after it, and a second more.
    const int64_t overshoot = saturatingSub(current.mPts, target);
    if (decoded && overshoot > 0 && current.mPts > startTimeOf(stream)) {
        if (seekContainer(saturatingSub(saturatingSub(target, overshoot), second)))
            decoded = decodeNextFrame();
    }
    while (decoded && currentEnd() <= target) decoded = decodeNextFrame();
    return true;
}

bool FFVideoReader::setupScaler() {
    const AVFrame* frame = mCurrent->mFrame.get();
    // The picture converts by its own matrix and range, so a YUV output
    // keeps the source's rules.
    const YuvColorSpace colour = YuvColorSpace::ofFrame(frame);
    const FFPictureShape from{frame->width, frame->height, static_cast<AVPixelFormat>(frame->format), colour};
    const FFPictureShape to{mMetadata.mWidth, mMetadata.mHeight, static_cast<AVPixelFormat>(mOutputFormat),
                            colour};
    if (from.format == AV_PIX_FMT_NONE || to.format == AV_PIX_FMT_NONE) return false;
    // The scaler is reused while the decoded frames keep their size, format
    // and colour rules and made again when a stream changes them mid-way;
    // frames are always scaled to the size the metadata announces.
    if (!mScaler || !(from == mScalerSource)) {
        const bool fullChroma = hasFullChroma(from.format);
        // Subsampled pictures convert fast on the caller's thread; the
        // full-chroma conversion is costlier and runs in slices.
        mScaler = makeScaler(from, to, rgbaConversionFlags(from.format, to.width, to.height),
                             fullChroma ? kDecoderThreads : 1);
        mScalerSource = from;
        if (!mScaler) return false;
    }
    return true;
}

bool FFVideoReader::setupConversion() {
    if (!setupScaler()) return false;
    if (!mConvertedFrame) {
        AVFramePtr converted(av_frame_alloc());
        if (!converted) return false;
        converted->width = mMetadata.mWidth;
        converted->height = mMetadata.mHeight;
        converted->format = mOutputFormat;
        // Alignment 1: rows are packed, so the picture uploads in one call.
        if (av_frame_get_buffer(converted.get(), 1) < 0) return false;
        mConvertedFrame = std::move(converted);
    }
    return true;
}

AVFrame* FFVideoReader::convertedFrame() {
    if (!isValid()) return nullptr;
    FFDecodedFrame& current = *mCurrent;
    AVFrame* frame = current.mFrame.get();
    if (!current.mHasFrame || mRequestedFormat == 0) return frame;
    const bool asDecoded = frame->format == mOutputFormat && frame->width == mMetadata.mWidth &&
                           frame->height == mMetadata.mHeight;
    if (asDecoded) return frame;
    if (!current.mNeedsConversion && mConvertedFrame) return mConvertedFrame.get();
    if (!setupConversion()) return frame;
    if (sws_scale_frame(mScaler.get(), mConvertedFrame.get(), frame) < 0) return frame;
    current.mNeedsConversion = false;
    return mConvertedFrame.get();
}

bool FFVideoReader::convertInto(uint8_t* pixels, int rowBytes, bool bottomUp) {
    if (!isValid() || !pixels || rowBytes <= 0) return false;
    // Bottom up: the first row written goes last, the rows walked backwards.
    uint8_t* first = bottomUp ? pixels + static_cast<ptrdiff_t>(rowBytes) * (mMetadata.mHeight - 1) : pixels;
    const int step = bottomUp ? -rowBytes : rowBytes;
    FFDecodedFrame& current = *mCurrent;
    AVFrame* frame = current.mFrame.get();
    if (!current.mHasFrame || mRequestedFormat == 0) return false;
    const bool asDecoded = frame->format == mOutputFormat && frame->width == mMetadata.mWidth &&
                           frame->height == mMetadata.mHeight;
    const AVFrame* ready = asDecoded                                      ? frame
                           : !current.mNeedsConversion && mConvertedFrame ? mConvertedFrame.get()
                                                                          : nullptr;
    if (ready) {
        av_image_copy_plane(first, step, ready->data[0], ready->linesize[0],
                            std::min(rowBytes, std::abs(ready->linesize[0])), ready->height);
        return true;
    }
    if (!setupScaler()) return false;
    // The scaler writes straight into the caller's rows, which the wrapping
    // buffer only borrows.
    AVFramePtr target(av_frame_alloc());
    if (!target) return false;
    target->format = mOutputFormat;
    target->width = mMetadata.mWidth;
    target->height = mMetadata.mHeight;
    target->buf[0] = av_buffer_create(
        pixels, static_cast<size_t>(rowBytes) * mMetadata.mHeight, [](void*, uint8_t*) {}, nullptr, 0);
    if (!target->buf[0]) return false;
    target->data[0] = first;
    target->linesize[0] = step;
    return sws_scale_frame(mScaler.get(), target.get(), frame) >= 0;
}

bool FFVideoReader::seekMicros(int64_t micros) {
    if (!isValid()) return false;
    const AVStream* stream = mStream->mStream;
    const int64_t target = saturatingAdd(
        av_rescale_q(std::max<int64_t>(micros, 0), AV_TIME_BASE_Q, stream->time_base), startTimeOf(stream));
    if (!seekContainer(target)) {
        logWarn("av_seek_frame failed.\n");
        return false;
    }
    return true;
}

int64_t FFVideoReader::currentMicrosFromStart() const {
    const AVStream* stream = mStream->mStream;
    return saturatingSub(mCurrent->micros(),
                         av_rescale_q(startTimeOf(stream), stream->time_base, AV_TIME_BASE_Q));
}

bool FFVideoReader::seekToFrame(int64_t frameIndex) {
    if (!isValid()) return false;
    VideoSourceMetadata metadata = mMetadata;
    const double micros = static_cast<double>(frameIndex) / metadata.frameRate() * 1000000.0;
    if (!std::isfinite(micros)) return false;
    return seekExact(truncateToInt64(micros));
}

bool FFVideoReader::seekExact(int64_t target) {
    if (!isValid()) return false;
    VideoSourceMetadata metadata = mMetadata;
    const double frameRate = metadata.frameRate();
    const int64_t limit = truncateToInt64(metadata.duration() * 1000000.0 - 1000000.0);
    const double tolerance = 500.0 / frameRate;
    int64_t seekPos = target;
    int64_t lastTime = target;
    int attempts = 0;
    int64_t backoff = 2;
    // A stream whose times drift on every seek never repeats one, so the
    // attempts alone would not end the search: the passes are bounded too.
    for (int pass = 0; attempts < 10 && pass < kMaxSeekPasses; ++pass) {
        // Every attempt starts a fresh decode: one that ran into the end of
        // the file must not leave the next attempt drained.
        mDecoderDrained = false;
        mInputExhausted = false;
        mPacketPending = false;
        seekMicros(seekPos);
        if (!decodeNextFrame()) {
            if (target > limit) {
                seekPos = saturatingSub(seekPos, 500000);
                ++attempts;
                continue;
            }
            return false;
        }
        // Targets count from the stream's start; so do the times compared.
        int64_t time = currentMicrosFromStart();
        bool undershot = time < target;
        double distance = std::fabs(static_cast<double>(time) - static_cast<double>(target));
        if (time == lastTime) ++attempts;
        if (time <= target) {
            if (distance <= tolerance) return true;
            do {
                if (!decodeNextFrame()) return false;
                time = currentMicrosFromStart();
                undershot = time < target;
                distance = std::fabs(static_cast<double>(time) - static_cast<double>(target));
                if (time == lastTime) ++attempts;
            } while (time < target && distance > tolerance && attempts < 10);
        }
        if (time > target && distance > tolerance && !undershot) {
            seekPos = saturatingSub(seekPos, saturatingMul(backoff, saturatingSub(time, target)));
            ++backoff;
        } else {
            return true;
        }
        lastTime = time;
    }
    return true;
}

FFStreamProbe FFVideoReader::streamProbe() const {
    FFStreamProbe probe;
    if (!mStream) return probe;
    const AVStream* stream = mStream->mStream;
    probe.mIndex = mStream->mIndex;
    probe.mStream = mStream->mStream;
    probe.mCodec = mStream->mCodec.get();
    const AVRational avg = stream->avg_frame_rate;
    probe.mFrameRate = (avg.num != 0 && avg.den != 0) ? avg : stream->r_frame_rate;
    probe.mStartPts = startTimeOf(stream);
    return probe;
}

int64_t FFVideoReader::streamStartPts(const FFStreamProbe& record) {
    if (!isValid() || !record.mStream) return 0;
    if (record.mStream->start_time != AV_NOPTS_VALUE) return record.mStream->start_time;
    avcodec_flush_buffers(record.mCodec);
    av_seek_frame(mFormat.get(), record.mIndex, 0, 0);
    AVPacketPtr packet(av_packet_alloc());
    while (av_read_frame(mFormat.get(), packet.get()) >= 0) {
        const bool found = packet->stream_index == record.mIndex && packet->pts != AV_NOPTS_VALUE;
        const int64_t pts = packet->pts;
        av_packet_unref(packet.get());
        if (found) return pts;
    }
    return 0;
}

int64_t FFVideoReader::countFramesByScan(const FFStreamProbe& record) {
    if (!isValid() || !record.mStream) return 0;
    const AVRational base = record.mStream->time_base;
    const AVRational rate = record.mFrameRate;
    // Ticks per frame are base.den * rate.den / (base.num * rate.num); a
    // rate or base that is not positive gives no count. The products of
    // two 32-bit values fit 64 bits, and av_rescale_rnd scales through 128
    // bits, so times from a corrupt header cannot overflow.
    if (base.num <= 0 || base.den <= 0 || rate.num <= 0 || rate.den <= 0) return 0;
    const int64_t ticksDivisor = static_cast<int64_t>(rate.num) * base.num;
    const int64_t indexDivisor = static_cast<int64_t>(base.den) * rate.den;
    int64_t maxPts = record.mStartPts;
    avcodec_flush_buffers(record.mCodec);
    const int64_t farFrame = int64_t{1} << 29;
    const int64_t farTicks = av_rescale_rnd(farFrame, indexDivisor, ticksDivisor, AV_ROUND_DOWN);
    const int64_t seekPts = saturatingAdd(farTicks == INT64_MIN ? INT64_MAX : farTicks, record.mStartPts);
    ++mSeekCount;
    av_seek_frame(mFormat.get(), record.mIndex, seekPts, AVSEEK_FLAG_BACKWARD);
    AVPacketPtr packet(av_packet_alloc());
    while (av_read_frame(mFormat.get(), packet.get()) >= 0) {
        if (packet->stream_index == record.mIndex && packet->pts != AV_NOPTS_VALUE)
            maxPts = std::max(maxPts, packet->pts);
        av_packet_unref(packet.get());
    }
    const int64_t span =
        av_rescale_rnd(saturatingSub(maxPts, record.mStartPts), ticksDivisor, indexDivisor, AV_ROUND_DOWN);
    // A span past the int64 range comes back as INT64_MIN: no count then.
    int64_t count = 0;
    if (span == INT64_MIN) {
        logWarn("Frame count of %s is past any range, the scan gives none", mPath.c_str());
    } else {
        count = saturatingAdd(span, 1);
    }
    // Back to the start, with nothing of the scan left in the decoder.
    ++mSeekCount;
    av_seek_frame(mFormat.get(), record.mIndex, 0, AVSEEK_FLAG_BACKWARD);
    avcodec_flush_buffers(mStream->mCodec.get());
    mDecoderDrained = false;
    mInputExhausted = false;
    mPacketPending = false;
    dropAhead();
    return count;
}

}  // namespace KYVideoEngine::Core
