#pragma once

#include <cstdint>
#include <string>

namespace KYVideoEngine::Core {

// Asks the decoder whether it had to conceal damage in the picture of a
// stream's last packet. The stream is decoded, on a decoder and demuxer of
// its own, from the last keyframe before that packet to the end of the file
// (from the keyframe before that one when the picture refers back past it).
// The decoder runs on one thread: a decoder that decodes several pictures
// at once hands a picture out before its damage is known, and reports none.
class FFLastPictureCheck {
public:
    // How far before the packet the first look for keyframes starts; each
    // further look starts four times as far back, down to the file's start.
    static constexpr int64_t kFirstLookBytes = 1024 * 1024;

    // True when the decoder refuses the packet at the file position
    // (AVPacket::pos) or reports its picture damaged; false when the picture
    // decodes whole, and when the file, the stream or a keyframe before the
    // packet can't be found.
    static bool isDamaged(const std::string& path, int streamIndex, int64_t position);
};

}  // namespace KYVideoEngine::Core
