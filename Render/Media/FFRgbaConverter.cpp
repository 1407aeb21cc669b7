#include "Render/Media/FFRgbaConverter.h"

extern "C" {
#include <libavutil/imgutils.h>
}

#include "Render/Media/FFScaler.h"

namespace KYVideoEngine::Core {
namespace {

// The caller owns the pixels; the wrapping buffer only borrows them.
void keepPixels(void*, uint8_t*) {}

}  // namespace

std::unique_ptr<FFRgbaConverter> FFRgbaConverter::create(int width, int height, AVPixelFormat target,
                                                         int swsFlags, const YuvColorSpace& colour) {
    if (width <= 0 || height <= 0) return nullptr;
    // 0: one slice thread per core.
    SwsContextPtr scaler =
        makeScaler({width, height, AV_PIX_FMT_RGBA, colour}, {width, height, target, colour}, swsFlags, 0);
    AVFramePtr source(av_frame_alloc());
    AVFramePtr frame(av_frame_alloc());
    if (!scaler || !source || !frame) return nullptr;
    frame->format = target;
    frame->width = width;
    frame->height = height;
    colour.tag(frame.get());
    if (av_frame_get_buffer(frame.get(), 0) < 0) return nullptr;
    return std::unique_ptr<FFRgbaConverter>(
        new FFRgbaConverter(width, height, std::move(scaler), std::move(source), std::move(frame)));
}

FFRgbaConverter::FFRgbaConverter(int width, int height, SwsContextPtr scaler, AVFramePtr source,
                                 AVFramePtr target)
    : mWidth(width),
      mHeight(height),
      mScaler(std::move(scaler)),
      mSource(std::move(source)),
      mTarget(std::move(target)) {}

AVFrame* FFRgbaConverter::convert(const uint8_t* rgba, bool bottomUp) {
    // An encoder that keeps a reference to the previous picture gets to keep
    // it untouched; the frame then moves to a new buffer.
    if (av_frame_make_writable(mTarget.get()) < 0) return nullptr;
    AVFrame* source = mSource.get();
    source->format = AV_PIX_FMT_RGBA;
    source->width = mWidth;
    source->height = mHeight;
    source->buf[0] = av_buffer_create(const_cast<uint8_t*>(rgba), static_cast<size_t>(rgbaBytes()),
                                      keepPixels, nullptr, AV_BUFFER_FLAG_READONLY);
    if (!source->buf[0]) return nullptr;
    av_image_fill_arrays(source->data, source->linesize, rgba, AV_PIX_FMT_RGBA, mWidth, mHeight, 1);
    if (bottomUp) {
        // The top row is the last one: swscale walks the rows backwards.
        source->data[0] += static_cast<ptrdiff_t>(source->linesize[0]) * (mHeight - 1);
        source->linesize[0] = -source->linesize[0];
    }
    const int scaled = sws_scale_frame(mScaler.get(), mTarget.get(), source);
    av_frame_unref(source);
    return scaled < 0 ? nullptr : mTarget.get();
}

}  // namespace KYVideoEngine::Core
