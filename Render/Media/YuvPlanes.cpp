/*
 * Turns the engine's colour rules into GL transforms and copies decoded 4:2:0 pictures into one
 * packed buffer. packs decides from pixel format and size whether a picture qualifies, and pack
 * repeats that test before it writes a byte, so callers may call it directly. No state is kept
 * between calls.
 */
#include "Render/Media/YuvPlanes.h"

#include <cstring>

extern "C" {
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

#include "Render/Media/FFScaler.h"

namespace KYVideoEngine::Core::YuvPlanes {
namespace {

YuvTransform fromAffine(const YuvColorSpace::Affine& affine) {
    YuvTransform transform;
    transform.matrix = affine.matrix;
    transform.offset = affine.offset;
    return transform;
}

// Strides may exceed width: only width bytes of each row are copied, so the padding of either side
// is left alone.
void copyRows(const uint8_t* from, int fromStride, uint8_t* to, int toStride, int width, int rows) {
    for (int row = 0; row < rows; ++row)
        std::memcpy(to + static_cast<size_t>(row) * toStride, from + static_cast<size_t>(row) * fromStride,
                    static_cast<size_t>(width));
}

}  // namespace

YuvTransform toYuv(const YuvColorSpace& colour) {
    return fromAffine(colour.rgbToYuv());
}

YuvTransform toRgb(const YuvColorSpace& colour) {
    return fromAffine(colour.yuvToRgb());
}

bool packs(AVPixelFormat format, int width, int height) {
    const bool planar420 = format == AV_PIX_FMT_YUV420P || format == AV_PIX_FMT_YUVJ420P;
    if (!planar420 || width <= 0 || height <= 0) return false;
    // The flags chosen for the RGBA conversion are the test itself, so a change in
    // rgbaConversionFlags also changes which pictures are packed.
    return (rgbaConversionFlags(format, width, height) & SWS_ACCURATE_RND) == 0;
}

bool pack(const AVFrame* frame, const Yuv420Layout& layout, uint8_t* out) {
    if (!frame || !out || !packs(static_cast<AVPixelFormat>(frame->format), frame->width, frame->height))
        return false;
    if (frame->width != layout.width || frame->height != layout.height) return false;
    // The chroma rows advance by this same stride, though only chromaWidth bytes of each are
    // written.
    const int stride = layout.stride();
    copyRows(frame->data[0], frame->linesize[0], out, stride, layout.width, layout.height);
    copyRows(frame->data[1], frame->linesize[1], out + layout.cbOffset(), stride, layout.chromaWidth(),
             layout.chromaHeight());
    copyRows(frame->data[2], frame->linesize[2], out + layout.crOffset(), stride, layout.chromaWidth(),
             layout.chromaHeight());
    return true;
}

}  // namespace KYVideoEngine::Core::YuvPlanes
