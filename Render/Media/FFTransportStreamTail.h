#pragma once

#include <cstdint>
#include <string>

extern "C" {
#include <libavformat/avformat.h>
}

namespace KYVideoEngine::Core {

// Whether a transport stream that was cut off (a capture that stopped, a copy
// that broke off) lost the end of a stream's last picture. A transport
// stream does not give the length of a video packet, so the demuxer hands
// out the last one as it stands at the end of the file: decoded, it shows
// whatever the decoder makes of the missing part, and a seek that starts
// from it shows a picture of the error concealment alone.
//
// The last packet (PES unit) of the stream is judged by its own bytes, not
// by the file's size. A muxer ends every unit at the end of a 188-byte
// packet, filling the rest of that packet with the stuffing of an
// adaptation field, so a unit whose last packet is stuffed (or that reaches
// the length its header declares) is whole. One whose next packet broke off
// is cut, unless that broken packet starts a new unit: the demuxer drops the
// broken packet with all it began, and the unit before it ended where it
// began. A last packet that the unit's data fills exactly, though, looks the
// same whether the file ends there or was cut there; then the decoder, which
// reports the damage it conceals, decides (FFLastPictureCheck).
class FFTransportStreamTail {
public:
    // The bytes read back from the end: first these, then four times as
    // many at each further look, and at most a few of the largest pictures
    // of a 4K stream.
    static constexpr int64_t kFirstScanBytes = 256 * 1024;
    static constexpr int64_t kMaxScanBytes = 8 * 1024 * 1024;

    enum class Ending {
        // The unit is whole, or the file is no transport stream the scan can
        // read: nothing is left out.
        kWhole,
        // The unit lost its end.
        kCut,
        // Its last packet is full: the bytes cannot tell.
        kFull,
    };

    struct LastUnit {
        Ending ending = Ending::kWhole;
        // The unit's file position as the demuxer gives it (AVPacket::pos),
        // -1 when no unit was found.
        int64_t position = -1;
    };

    // The last unit of the packet identifier (the stream's id) in the file.
    static LastUnit lastUnit(const std::string& path, int pid);

    // The file position (AVPacket::pos) of the stream's cut-off last packet,
    // or -1 when the file is not a transport stream, or its last packet of
    // the stream is whole.
    static int64_t cutPacketPosition(const AVFormatContext* format, const AVStream* stream,
                                     const std::string& path);
};

}  // namespace KYVideoEngine::Core
