#pragma once

#include <cstdint>

extern "C" {
#include <libavutil/pixfmt.h>
}

namespace KYVideoEngine::Core {

// The engine's pixel-format codes, shared by the readers, the providers and
// the decoded-frame cache.
enum EnginePixelFormat : int32_t {
    kPixelFormatNone = 0,
    kPixelFormatRGB = 1,
    kPixelFormatRGBA = 2,
    kPixelFormatYUV420P = 3,
};

// 1, 2, 3 to RGB24, RGBA, YUV420P; every other code to AV_PIX_FMT_NONE.
AVPixelFormat toAVPixelFormat(int32_t code);
// The reverse; every other FFmpeg format gives 0.
int32_t toEngineFormat(int format);

}  // namespace KYVideoEngine::Core
