/*
 * Translates between engine codes and FFmpeg formats; the three shared formats survive a round
 * trip, all else ends as none.
 */
#include "Render/Media/PixelFormatCodes.h"

namespace KYVideoEngine::Core {

AVPixelFormat toAVPixelFormat(int32_t code) {
    switch (code) {
        case kPixelFormatRGB:
            return AV_PIX_FMT_RGB24;
        case kPixelFormatRGBA:
            return AV_PIX_FMT_RGBA;
        case kPixelFormatYUV420P:
            return AV_PIX_FMT_YUV420P;
        default:
            return AV_PIX_FMT_NONE;
    }
}

// The none values differ: 0 is none here, but as an FFmpeg format it is YUV420P.
int32_t toEngineFormat(int format) {
    switch (format) {
        case AV_PIX_FMT_RGB24:
            return kPixelFormatRGB;
        case AV_PIX_FMT_RGBA:
            return kPixelFormatRGBA;
        case AV_PIX_FMT_YUV420P:
            return kPixelFormatYUV420P;
        default:
            return kPixelFormatNone;
    }
}

}  // namespace KYVideoEngine::Core
