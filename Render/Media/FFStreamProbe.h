#pragma once

#include <cstdint>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace KYVideoEngine::Core {

// What the stream probes of a video reader work on: a stream of the reader's
// file with its decoder, frame rate and first presentation time. Borrows
// everything from the reader that made it.
struct FFStreamProbe {
    int mIndex = -1;
    AVStream* mStream = nullptr;
    AVCodecContext* mCodec = nullptr;
    AVRational mFrameRate{0, 1};
    int64_t mStartPts = 0;
};

}  // namespace KYVideoEngine::Core
