#pragma once

extern "C" {
#include <libavutil/pixfmt.h>
}

#include "Render/Media/FFDeleter.h"
#include "Render/Media/YuvColorSpace.h"

namespace KYVideoEngine::Core {

// The size, pixel format and, for a YUV format, the colour rules of a
// picture on one side of a conversion (ignored for RGB formats).
struct FFPictureShape {
    int width = 0;
    int height = 0;
    AVPixelFormat format = AV_PIX_FMT_NONE;
    YuvColorSpace colour;

    bool operator==(const FFPictureShape&) const = default;
};

// A swscale context from one picture shape to another, for sws_scale_frame,
// which cuts the picture into slices on that many threads (0: one per core,
// 1: the caller's thread only). YUV is read and written by the matrix and
// range of its side. Null when swscale refuses the conversion.
SwsContextPtr makeScaler(const FFPictureShape& from, const FFPictureShape& to, int swsFlags, int threads);

// Whether the format keeps chroma for every pixel across (4:4:4, planar RGB).
bool hasFullChroma(AVPixelFormat format);
// The swscale flags a decoded picture of the format and size converts to
// RGBA with: the fast path for 8-bit subsampled pictures (exactly rounded
// when the size is not a multiple of 8), bicubic for deeper ones, full
// chroma for the rest.
int rgbaConversionFlags(AVPixelFormat source, int width, int height);

}  // namespace KYVideoEngine::Core
