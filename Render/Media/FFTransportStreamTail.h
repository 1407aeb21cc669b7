#pragma once

#include <cstdint>
#include <string>

extern "C" {
#include <libavformat/avformat.h>
}

namespace KYVideoEngine::Core {

// Where a transport stream that was cut off (a capture that stopped, a copy
// that broke off) lost the end of a stream's last picture. A transport
// stream does not give the length of a video packet, so the demuxer hands
// out the last one as it stands at the end of the file: decoded, it shows
// whatever the decoder makes of the missing part, and a seek that starts
// from it shows a picture of the error concealment alone.
//
// A file of whole 188-byte packets is taken as complete. In one that ends
// inside a packet, the last packet the demuxer gives for the stream (the one
// that starts with the stream's last packet start) ran past the cut, unless
// that packet start lies in the broken-off packet itself, which the demuxer
// drops along with everything it began.
class FFTransportStreamTail {
public:
    // The bytes read back from the end, at most: a few of the largest
    // pictures of a 4K stream.
    static constexpr int64_t kMaxScanBytes = 8 * 1024 * 1024;

    // The file position (AVPacket::pos) of the stream's cut-off last packet,
    // or -1 when the file is not a transport stream, is complete, or its
    // last packet of the stream is whole.
    static int64_t cutPacketPosition(const AVFormatContext* format, const AVStream* stream,
                                     const std::string& path);
};

}  // namespace KYVideoEngine::Core
