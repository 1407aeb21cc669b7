#pragma once

#include <cstdint>

extern "C" {
#include <libavformat/avformat.h>
}

namespace KYVideoEngine::Core {

// How long an opened file plays, from its first frame to the end of its last,
// in microseconds (AV_TIME_BASE units); 0 when the container does not say.
//
// FFmpeg's format duration is already that length, also when the clock does
// not start at 0 (transport streams start near 1.4 s, files without an edit
// list at their B-frame delay). The one exception is a movie header that
// counts an empty edit before the first frame: its duration then reaches the
// end of the streams measured from 0, and the start is taken off it.
int64_t containerLengthMicros(const AVFormatContext* format);

}  // namespace KYVideoEngine::Core
