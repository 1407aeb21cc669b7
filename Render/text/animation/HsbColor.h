#pragma once

#include "Render/Core/Vec3.h"

namespace KYVideoEngine::Core {

// Red, green and blue in 0..1 to (hue in degrees, saturation and brightness
// in percent).
Vec3 rgbToHsb(float r, float g, float b);

// Whole-number hue (degrees), saturation and brightness (percent) to red,
// green and blue in 0..1. A hue outside 0..359 is wrapped into it first and
// the channels are held to 0..1.
Vec3 hsbToRgb(int h, int s, int v);

}  // namespace KYVideoEngine::Core
