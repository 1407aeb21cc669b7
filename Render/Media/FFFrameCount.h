#pragma once

#include <cstdint>

extern "C" {
#include <libavformat/avformat.h>
}

namespace KYVideoEngine::Core {

// The frames a video stream shows, as far as its container tells without a
// scan; 0 when it does not. An MP4 or MOV counts the samples its edit list
// hides in its frame count (a file cut without re-encoding keeps the frames
// before the cut that the first shown one needs); those are left out here,
// as FFmpeg's demuxer marks them in its index.
int64_t shownFrameCount(const AVFormatContext* format, const AVStream* stream);

}  // namespace KYVideoEngine::Core
