#pragma once

#include <functional>

#include "Render/Media/FFDeleter.h"

namespace KYVideoEngine::Core {

// An opened encoder and the send/receive loop around it: one call hands one
// frame (or the end of the stream) to the encoder and passes every packet
// that comes out to a writer.
class FFEncoder {
public:
    struct Outcome {
        // 0, or the first negative result (of the encoder or of the writer).
        int result = 0;
        // Whether that negative result came from the writer.
        bool writeFailed = false;
        // Whether at least one packet came out.
        bool gotPacket = false;
    };
    // Receives each packet; a negative result stops the loop and is returned.
    using PacketWriter = std::function<int(AVPacket* packet)>;

    // Takes an opened codec context.
    explicit FFEncoder(AVCodecContextPtr context);
    FFEncoder(const FFEncoder&) = delete;
    FFEncoder& operator=(const FFEncoder&) = delete;

    AVCodecContext* context() const { return mContext.get(); }

    // A null frame drains the encoder: the first one returns every delayed
    // packet, later ones find none (result 0, no packet). A frame sent after
    // that fails with AVERROR_EOF.
    Outcome encode(const AVFrame* frame, const PacketWriter& write);

private:
    AVCodecContextPtr mContext;
    AVPacketPtr mPacket;
    bool mDraining = false;
};

}  // namespace KYVideoEngine::Core
