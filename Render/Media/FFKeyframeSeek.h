#pragma once

#include <cstdint>

extern "C" {
#include <libavformat/avformat.h>
}

namespace KYVideoEngine::Core {

// Moves the demuxer so that the stream's next packets start at a keyframe
// whose picture comes at or before the target (a pts in the stream's time
// base). Returns av_seek_frame's result: negative when the seek failed.
//
// Containers that seek by presentation time (MP4, MOV) do that themselves.
// The others seek by decode time: the packet they find lies just after the
// keyframe that the target needs whenever the stream reorders frames, and
// anywhere inside a GOP when the container keeps no keyframe index (MPEG-TS);
// the decoder then drops everything up to the next keyframe. For them the
// packets before the target are read (not decoded) to find the latest
// keyframe that shows at or before it, backing off further while there is
// none, and the demuxer is sought to that keyframe.
// The packet is scratch space, left unreferenced.
int seekToKeyframeBefore(AVFormatContext* format, int streamIndex, int64_t target, AVPacket* packet);

}  // namespace KYVideoEngine::Core
