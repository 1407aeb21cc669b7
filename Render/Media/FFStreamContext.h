#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include "Render/Media/FFDeleter.h"

namespace KYVideoEngine::Core {

// The decoded stream of a reader: its index, its decoder (owned) and the
// stream itself (borrowed from the format context).
struct FFStreamContext {
    int mIndex = -1;
    AVCodecContextPtr mCodec;
    AVStream* mStream = nullptr;
};

}  // namespace KYVideoEngine::Core
