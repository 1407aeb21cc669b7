#include "Render/Media/FFKeyframeSeek.h"

#include <limits>

namespace KYVideoEngine::Core {
namespace {

// How far before the target the first look starts, and how often it backs
// off (four times further each time) before the plain seek is taken: 1, 4
// and 16 seconds cover the GOPs of broadcast and camera files.
constexpr int64_t kFirstBackoffMicros = 1000000;
constexpr int kLooks = 3;

int64_t minus(int64_t value, int64_t amount) {
    return value < std::numeric_limits<int64_t>::min() + amount ? std::numeric_limits<int64_t>::min()
                                                                : value - amount;
}

// Reads the stream's packets from where the demuxer stands up to the
// target's decode time; the seek time (decode time, else presentation time)
// of the latest keyframe that shows at or before the target, or
// AV_NOPTS_VALUE.
int64_t latestKeyframeUpTo(AVFormatContext* format, int streamIndex, int64_t target, AVPacket* packet) {
    int64_t keyframe = AV_NOPTS_VALUE;
    while (av_read_frame(format, packet) >= 0) {
        const bool ours = packet->stream_index == streamIndex;
        const int64_t pts = packet->pts;
        const int64_t decodeTime = packet->dts != AV_NOPTS_VALUE ? packet->dts : pts;
        const bool key = (packet->flags & AV_PKT_FLAG_KEY) != 0;
        av_packet_unref(packet);
        if (!ours || decodeTime == AV_NOPTS_VALUE) continue;
        // Nothing decoded after the target can show at or before it.
        if (decodeTime > target) break;
        if (key && pts != AV_NOPTS_VALUE && pts <= target) keyframe = decodeTime;
    }
    return keyframe;
}

}  // namespace

int seekToKeyframeBefore(AVFormatContext* format, int streamIndex, int64_t target, AVPacket* packet) {
    if (format->iformat->flags & AVFMT_SEEK_TO_PTS)
        return av_seek_frame(format, streamIndex, target, AVSEEK_FLAG_BACKWARD);
    const AVStream* stream = format->streams[streamIndex];
    const int64_t first = stream->start_time;
    int64_t backoff = av_rescale_q(kFirstBackoffMicros, AV_TIME_BASE_Q, stream->time_base);
    for (int look = 0; look < kLooks; ++look, backoff *= 4) {
        // The first keyframe's decode time may lie before the stream's start
        // (a presentation time), so a look may start before it.
        const int64_t from = minus(target, backoff);
        int result = av_seek_frame(format, streamIndex, from, AVSEEK_FLAG_BACKWARD);
        // Some demuxers refuse a time before their first packet.
        if (result < 0 && first != AV_NOPTS_VALUE && from < first)
            result = av_seek_frame(format, streamIndex, first, AVSEEK_FLAG_BACKWARD);
        if (result < 0) break;
        const int64_t keyframe = latestKeyframeUpTo(format, streamIndex, target, packet);
        if (keyframe != AV_NOPTS_VALUE)
            return av_seek_frame(format, streamIndex, keyframe, AVSEEK_FLAG_BACKWARD);
    }
    // No keyframe marked before the target: the container's own seek.
    return av_seek_frame(format, streamIndex, target, AVSEEK_FLAG_BACKWARD);
}

}  // namespace KYVideoEngine::Core
