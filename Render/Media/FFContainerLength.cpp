#include "Render/Media/FFContainerLength.h"

#include <algorithm>
#include <cmath>

#include "Render/Core/TimeFunctions.h"

namespace KYVideoEngine::Core {
namespace {

// The latest end of a stream that declares both its start and its length, in
// microseconds; AV_NOPTS_VALUE when none does.
int64_t latestStreamEnd(const AVFormatContext* format) {
    int64_t end = AV_NOPTS_VALUE;
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        const AVStream* stream = format->streams[i];
        if (stream->start_time == AV_NOPTS_VALUE || stream->duration == AV_NOPTS_VALUE ||
            stream->duration <= 0)
            continue;
        const int64_t streamEnd = av_rescale_q(saturatingAdd(stream->start_time, stream->duration),
                                               stream->time_base, AV_TIME_BASE_Q);
        end = end == AV_NOPTS_VALUE ? streamEnd : std::max(end, streamEnd);
    }
    return end;
}

}  // namespace

int64_t containerLengthMicros(const AVFormatContext* format) {
    const int64_t duration = format->duration;
    if (duration == AV_NOPTS_VALUE || duration <= 0) return 0;
    const int64_t start = format->start_time;
    if (start == AV_NOPTS_VALUE || start <= 0) return duration;
    const int64_t end = latestStreamEnd(format);
    if (end == AV_NOPTS_VALUE) return duration;
    // Nearer to the end time than to the length: counted from 0.
    // Header values may be anything: differences held to the range, and
    // compared as doubles (llabs of the lowest value is undefined).
    const double toEnd = std::fabs(static_cast<double>(saturatingSub(duration, end)));
    const double toLength =
        std::fabs(static_cast<double>(saturatingSub(duration, saturatingSub(end, start))));
    const bool countedFromZero = toEnd < toLength;
    if (countedFromZero && duration > start) return duration - start;
    return duration;
}

}  // namespace KYVideoEngine::Core
