#pragma once

#include <FreeImage.h>

namespace KYVideoEngine::Core {

// A copy with 8 bits per channel of a bitmap of one of FreeImage's
// high-precision types, for FreeImage_ConvertTo32Bits, which refuses them:
// 16-bit greys scaled to 8 bits, float greys and colours clamped to 0..1
// (display values, as ffmpeg reads PFM and EXR), and the rarer integer,
// double and complex types stretched over their own range. Null for a
// standard (FIT_BITMAP) bitmap, for the 16-bit colour types that
// FreeImage_ConvertTo32Bits reads itself, and when no memory is left; the
// caller unloads the copy.
FIBITMAP* toEightBitChannels(FIBITMAP* bitmap);

}  // namespace KYVideoEngine::Core
