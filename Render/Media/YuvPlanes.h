#pragma once

#include <cstdint>

extern "C" {
#include <libavutil/pixfmt.h>
}

#include "Render/GL/Yuv420Layout.h"
#include "Render/GL/YuvTransform.h"
#include "Render/Media/YuvColorSpace.h"

struct AVFrame;

namespace KYVideoEngine::Core {

// What the GPU's Y'CbCr passes take from the colour rules, and how decoded
// pictures go into the packed 4:2:0 form they read: the one place where the
// engine's colour unit meets GL, so that the GPU converts as swscale does.
namespace YuvPlanes {

// The rules' maps for the passes (8-bit samples).
YuvTransform toYuv(const YuvColorSpace& colour);
YuvTransform toRgb(const YuvColorSpace& colour);
// Whether a decoded picture can be kept in the packed form: 8-bit 4:2:0 at
// a size where the video reader's swscale conversion places chroma as the
// GPU's unpacking does (its unscaled path, both sides multiples of 8);
// other pictures keep swscale's RGBA.
bool packs(AVPixelFormat format, int width, int height);
// Copies the frame's three planes into out (layout.bytes() bytes), the
// layout being the frame's size; false when the frame does not pack.
bool pack(const AVFrame* frame, const Yuv420Layout& layout, uint8_t* out);

}  // namespace YuvPlanes

}  // namespace KYVideoEngine::Core
