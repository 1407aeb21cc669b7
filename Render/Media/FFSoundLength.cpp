#include "Render/Media/FFSoundLength.h"

#include <algorithm>
#include <cstring>

#include "Render/Core/TimeFunctions.h"
#include "Render/Media/FFAudioSeek.h"
#include "Render/Media/FFContainerLength.h"
#include "Render/Media/FFDeleter.h"
#include "Render/Media/Mp3EncoderPadding.h"

namespace KYVideoEngine::Core {
namespace {

// How far before the declared end the packets are read again, and how many
// at most (a camera's file holds its pictures' packets among them).
constexpr int64_t kEndWindowSeconds = 1;
constexpr int kMostEndPackets = 20000;

bool formatIs(const AVFormatContext* format, const char* name) {
    return format->iformat && format->iformat->name && std::strstr(format->iformat->name, name) != nullptr;
}

int64_t declaredSamples(const AVFormatContext* format, const AVStream* stream, int rate) {
    if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0)
        return av_rescale_q(stream->duration, stream->time_base, AVRational{1, rate});
    // No stream length (some raw and Matroska streams): the container's.
    return av_rescale(containerLengthMicros(format), rate, AV_TIME_BASE);
}

// The end of the stream's last frame on its clock, from the packets of its
// last second; AV_NOPTS_VALUE when none tells.
int64_t measuredEnd(AVFormatContext* format, const AVStream* stream) {
    const int64_t declaredEnd = saturatingAdd(stream->start_time, stream->duration);
    const int64_t window = av_rescale_q(kEndWindowSeconds, AVRational{1, 1}, stream->time_base);
    if (av_seek_frame(format, stream->index, saturatingSub(declaredEnd, window), AVSEEK_FLAG_BACKWARD) < 0)
        return AV_NOPTS_VALUE;
    const int64_t frameTicks = av_rescale_q(constantFrameSamples(stream->codecpar),
                                            AVRational{1, stream->codecpar->sample_rate}, stream->time_base);
    AVPacketPtr packet(av_packet_alloc());
    if (!packet) return AV_NOPTS_VALUE;
    int64_t end = AV_NOPTS_VALUE;
    for (int read = 0; read < kMostEndPackets; ++read) {
        if (av_read_frame(format, packet.get()) < 0) return end;
        if (packet->stream_index == stream->index && packet->pts != AV_NOPTS_VALUE) {
            const int64_t packetEnd =
                saturatingAdd(packet->pts, packet->duration > 0 ? packet->duration : frameTicks);
            end = end == AV_NOPTS_VALUE ? packetEnd : std::max(end, packetEnd);
        }
        av_packet_unref(packet.get());
    }
    // The end was not reached within the bound: the declared one stays.
    return AV_NOPTS_VALUE;
}

// Samples between the stream's start and the end of its last frame, where
// its declared length is a span of time stamps; 0 when they cannot be read.
int64_t spanSamples(AVFormatContext* format, const AVStream* stream, int rate, bool& demuxerMoved) {
    if (format->duration_estimation_method != AVFMT_DURATION_FROM_PTS ||
        stream->start_time == AV_NOPTS_VALUE || stream->duration == AV_NOPTS_VALUE || stream->duration <= 0)
        return 0;
    demuxerMoved = true;
    const int64_t end = measuredEnd(format, stream);
    if (end == AV_NOPTS_VALUE) return 0;
    return av_rescale_q(saturatingSub(end, stream->start_time), stream->time_base, AVRational{1, rate});
}

// Samples the decoder drops that the demuxer's length counts.
int64_t droppedSamples(const AVFormatContext* format, const AVStream* stream) {
    const AVCodecParameters* parameters = stream->codecpar;
    int64_t dropped = 0;
    if (parameters->codec_id == AV_CODEC_ID_MP3 && formatIs(format, "mp3") && format->url) {
        if (const auto padding = readMp3EncoderPadding(format->url))
            dropped += padding->leadingSamples() + padding->trailingSamples();
    }
    // Their clocks start at the pre-skip (Ogg's granule positions, Matroska's
    // block times); an MP4's edit list leaves it out already.
    if (parameters->initial_padding > 0 && (formatIs(format, "ogg") || formatIs(format, "matroska")))
        dropped += parameters->initial_padding;
    return dropped;
}

}  // namespace

int64_t soundLengthSamples(AVFormatContext* format, const AVStream* stream, bool& demuxerMoved) {
    demuxerMoved = false;
    const int rate = stream->codecpar->sample_rate;
    if (rate <= 0) return 0;
    const int64_t declared = declaredSamples(format, stream, rate);
    if (declared <= 0) return 0;
    if (format->duration_estimation_method == AVFMT_DURATION_FROM_PTS) {
        const int64_t span = spanSamples(format, stream, rate, demuxerMoved);
        // Where the end cannot be read: a span is at least the last frame short.
        return span > 0 ? std::max(span, declared) : declared + constantFrameSamples(stream->codecpar);
    }
    return std::max<int64_t>(declared - droppedSamples(format, stream), 0);
}

}  // namespace KYVideoEngine::Core
