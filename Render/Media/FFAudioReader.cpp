#include "Render/Media/FFAudioReader.h"

extern "C" {
#include <libavutil/channel_layout.h>
}

#include <algorithm>

#include "Render/Core/TimeFunctions.h"
#include "Render/Media/FFAudioDecoder.h"
#include "Render/Media/FFAudioSeek.h"
#include "Render/Media/FFContainerLength.h"
#include "Render/Media/FFErrorText.h"
#include "Render/Media/FFOpenDeadline.h"
#include "Render/Media/FFSoundLength.h"
#include "Render/log/corelog.h"

namespace KYVideoEngine::Core {
namespace {

// Every ADTS frame holds 1024 samples.
constexpr int64_t kAdtsFrameSamples = 1024;

int64_t microsecondsToMs(int64_t value) {
    return av_rescale(value, 1000, AV_TIME_BASE);
}

}  // namespace

FFAudioReader::FFAudioReader(const std::string& path) : mPath(path) {
    // Opening and probing are bounded in time (FFOpenDeadline).
    const FFOpenDeadline deadline;
    AVFormatContext* opened = FFOpenDeadline::makeContext();
    const int result = avformat_open_input(&opened, path.c_str(), nullptr, nullptr);
    if (result < 0) {
        logError("fail to open source file: %s: %s", path.c_str(), ffErrorText(result).c_str());
        return;
    }
    mFormat.reset(opened);
    if (avformat_find_stream_info(mFormat.get(), nullptr) < 0) {
        logWarn("FFMPEG ERR %s %s", "fail to find the audio stream info from :", path.c_str());
        return;
    }
    if (!openAudioCodec()) return;

    mCurrent = std::make_unique<FFAudioFrame>();
    AVStream* stream = mFormat->streams[mStreamIndex];
    mParameters = stream->codecpar;
    // A stream may leave its frame size open (FLAC, Opus, AC-3 in some
    // containers, PCM in WAV): its frames are read as they come.
    if (mParameters->sample_rate <= 0 || mParameters->ch_layout.nb_channels <= 0) {
        logWarn("FFMPEG ERR %s %s", "invalid audio stream from :", path.c_str());
        return;
    }
    mStream = stream;
    mStartPts = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
    mPrerollTicks = av_rescale_q(audioPrerollSamples(mParameters), AVRational{1, mParameters->sample_rate},
                                 stream->time_base);
    mTimeBase = stream->time_base;
    mBitRate = static_cast<uint32_t>(mParameters->bit_rate);
    mSampleRate = static_cast<uint32_t>(mParameters->sample_rate);
    mSampleFormat = mCodec->sample_fmt;
    mBytesPerSample = static_cast<uint32_t>(std::max(0, av_get_bytes_per_sample(mCodec->sample_fmt)));
    mChannelLayout =
        mParameters->ch_layout.order == AV_CHANNEL_ORDER_NATIVE ? mParameters->ch_layout.u.mask : 0;
    mChannels = static_cast<uint32_t>(std::max(0, mParameters->ch_layout.nb_channels));
    mFrameSize = static_cast<uint64_t>(std::max(0, mParameters->frame_size));

    if (mFormat->nb_streams < 2 && mCodec->codec_id == AV_CODEC_ID_AAC) mDurationMs = adtsDurationMs();
    if (mDurationMs == 0) mDurationMs = containerDurationMs();
}

FFAudioReader::~FFAudioReader() = default;

bool FFAudioReader::openAudioCodec() {
    const char* type = av_get_media_type_string(AVMEDIA_TYPE_AUDIO);
    const AVCodec* decoder = nullptr;
    int index = av_find_best_stream(mFormat.get(), AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
    if (index < 0 || !decoder) {
        logWarn("Could not find %s stream in file", type);
        return false;
    }
    AudioDecoder made = openAudioDecoder(mFormat->streams[index], decoder);
    switch (made.failedAt) {
        case AudioDecoderStep::Allocate:
            logWarn("Failed to allocate the %s codec context", type);
            return false;
        case AudioDecoderStep::Parameters:
            logWarn("Failed to copy %s codec parameters to decoder context", type);
            return false;
        case AudioDecoderStep::Open:
            logWarn("Failed to open %s codec", type);
            return false;
        case AudioDecoderStep::Done:
            break;
    }
    mCodec = std::move(made.context);
    mStreamIndex = index;
    return true;
}

AVCodecID FFAudioReader::codecId() const {
    return mCodec ? mCodec->codec_id : AV_CODEC_ID_FIRST_UNKNOWN;
}

int64_t FFAudioReader::containerDurationMs() {
    // The length of the sound that decodes: the container's, put right where
    // it is not that (FFSoundLength).
    bool moved = false;
    const int64_t samples = soundLengthSamples(mFormat.get(), mStream, moved);
    if (moved) seekMs(0);
    if (samples > 0) return av_rescale(samples, 1000, mSampleRate);
    return microsecondsToMs(containerLengthMicros(mFormat.get()));
}

void FFAudioReader::restartDecoder() {
    AudioDecoder made = openAudioDecoder(mStream, mCodec->codec);
    if (made.context) {
        mCodec = std::move(made.context);
        return;
    }
    // The decoder opened once: this is not expected. The flushed one goes on.
    logWarn("Failed to open %s codec again for %s: %s", av_get_media_type_string(AVMEDIA_TYPE_AUDIO),
            mPath.c_str(), ffErrorText(made.code).c_str());
    avcodec_flush_buffers(mCodec.get());
}

int64_t FFAudioReader::adtsDurationMs() {
    AVIOContext* io = mFormat->pb;
    // Without a rate the frames have no length: the container's estimate stays.
    if (!io || mSampleRate == 0) return 0;
    const int64_t size = avio_size(io);
    int64_t offset = 0;
    int64_t frames = 0;
    int64_t result = 0;
    bool adts = true;
    while (offset < size) {
        int64_t length = adtsFrameLength(offset);
        if (length == 0) {
            adts = false;
            break;
        }
        offset += length;
        ++frames;
    }
    if (adts) {
        const int64_t frameMicroseconds = (kAdtsFrameSamples * 1000000 + mSampleRate - 1) / mSampleRate;
        result = frameMicroseconds * frames / 1000;
    }
    avio_seek(io, 0, SEEK_SET | AVSEEK_FORCE);
    seekMs(0);
    return result;
}

int64_t FFAudioReader::adtsFrameLength(int64_t offset) {
    AVIOContext* io = mFormat->pb;
    unsigned char head[2];
    if (avio_seek(io, offset, SEEK_SET) < 0 || avio_read(io, head, 2) != 2) return 0;
    // Sync word and MPEG layer 0.
    if (head[0] != 0xFF || (head[1] & 0xF6) != 0xF0) return 0;
    const bool protectionAbsent = head[1] & 1;
    unsigned char sizes[3];
    if (avio_seek(io, offset + 3, SEEK_SET) < 0 || avio_read(io, sizes, 3) != 3) return 0;
    const int64_t length = int64_t(sizes[0] & 3) << 11 | int64_t(sizes[1]) << 3 | sizes[2] >> 5;
    const int64_t headerLength = protectionAbsent ? 7 : 9;
    return length >= headerLength ? length : 0;
}

int64_t FFAudioReader::ticksFromStart(int64_t pts) const {
    return saturatingSub(pts, mStartPts);
}

bool FFAudioReader::seekMs(int64_t ms) {
    if (!mStream) return false;
    const AVRational base = mStream->time_base;
    // Positions count from the stream's first sample, wherever its clock
    // starts. A base from a corrupt header may make this anything: held to
    // the range.
    const int64_t target =
        saturatingAdd(saturateToInt64(double(ms) * base.den / base.num / 1000.0), mStartPts);
    // The decoder starts ahead of the target to build up what its first
    // frames need; decodeNextFrame drops the samples before the target. Near
    // the start that is before the first sample: the packets there (an
    // MP4's priming) are what the first frame needs too.
    const int64_t from = saturatingSub(target, mPrerollTicks);
    const int64_t targetSample = av_rescale(std::max<int64_t>(ms, 0), mSampleRate, 1000);
    if (av_seek_frame(mFormat.get(), mStreamIndex, from, AVSEEK_FLAG_BACKWARD) < 0 &&
        av_seek_frame(mFormat.get(), mStreamIndex, from, AVSEEK_FLAG_ANY) < 0) {
        logWarn("Failed to seek next audio frame");
        return false;
    }
    // Frames of the old position must not come out after the seek. Where
    // the pre-roll reaches the first packet the decoder starts afresh, as at
    // the first read: a flushed one keeps state of what it decoded last
    // (FFAudioDecoder), which nothing before the first packet decodes away.
    if (from <= mStartPts) {
        restartDecoder();
    } else {
        avcodec_flush_buffers(mCodec.get());
    }
    mDraining = false;
    mSeekTarget = targetSample;
    return true;
}

bool FFAudioReader::setStartOffset(int64_t offsetMs) {
    mStartOffsetMs = static_cast<float>(std::clamp<int64_t>(offsetMs, -mDurationMs, 0));
    return seekMs(static_cast<int64_t>(-mStartOffsetMs));
}

void FFAudioReader::setEndTime(int64_t timeMs) {
    mEndMs = std::clamp(static_cast<float>(timeMs) - mStartOffsetMs, 0.0f, static_cast<float>(mDurationMs));
}

bool FFAudioReader::readPacket() {
    if (!mStream) return false;
    mCurrent->clearDecoded();
    AVPacket* packet = mCurrent->packet();
    while (av_read_frame(mFormat.get(), packet) >= 0) {
        if (packet->stream_index == mStreamIndex) return true;
        av_packet_unref(packet);
    }
    av_packet_unref(packet);
    packet->stream_index = mStreamIndex;
    packet->data = nullptr;
    packet->size = 0;
    logDebug("Failed to read next audio frame");
    return false;
}

bool FFAudioReader::decodeNextFrame() {
    if (!mStream) return false;
    AVFrame* frame = mCurrent->frame();
    do {
        if (!receiveFrame(frame)) return false;
    } while (!reachesSeekTarget(frame));
    mCurrent->setDecoded(frame->pts == AV_NOPTS_VALUE ? 0.0 : frame->pts * av_q2d(mTimeBase));
    return true;
}

bool FFAudioReader::reachesSeekTarget(AVFrame* frame) {
    if (mSeekTarget < 0 || frame->pts == AV_NOPTS_VALUE) return true;
    const int rate = static_cast<int>(mSampleRate);
    const int64_t first =
        sampleAtPts(frame->pts, mStartPts, mTimeBase, rate, constantFrameSamples(mParameters));
    const int64_t before = mSeekTarget - first;
    if (before >= frame->nb_samples) {
        av_frame_unref(frame);
        return false;
    }
    // The frame that holds the target starts with it.
    if (before > 0 && dropLeadingSamples(frame, static_cast<int>(before)))
        frame->pts = saturatingAdd(mStartPts, av_rescale_q(mSeekTarget, AVRational{1, rate}, mTimeBase));
    mSeekTarget = -1;
    return true;
}

bool FFAudioReader::receiveFrame(AVFrame* frame) {
    for (;;) {
        int received = avcodec_receive_frame(mCodec.get(), frame);
        if (received >= 0) break;
        av_frame_unref(frame);
        if (received == AVERROR_EOF) return false;
        if (received != AVERROR(EAGAIN)) {
            logWarn("Error during decoding video");
            return false;
        }
        if (mDraining) return false;
        if (!readPacket()) {
            // The end of the file: the decoder gives back what it still holds.
            mDraining = true;
            avcodec_send_packet(mCodec.get(), nullptr);
            continue;
        }
        AVPacket* packet = mCurrent->packet();
        if (packet->pts != AV_NOPTS_VALUE && mEndMs > 0) {
            const int64_t ms =
                saturateToInt64(double(ticksFromStart(packet->pts)) * mTimeBase.num / mTimeBase.den * 1000.0);
            if (ms > mEndMs) {
                av_packet_unref(packet);
                return false;
            }
        }
        int sent = avcodec_send_packet(mCodec.get(), packet);
        av_packet_unref(packet);
        if (sent < 0) {
            logWarn("Error sending a packet for decoding");
            return false;
        }
    }
    frame->pts = frame->best_effort_timestamp != AV_NOPTS_VALUE ? frame->best_effort_timestamp : frame->pts;
    return true;
}

}  // namespace KYVideoEngine::Core
