/*
 * Converts colours between red, green, blue and hue, saturation, brightness, keeping no state; the
 * way back takes whole numbers, so a round trip drops fractions.
 */
#include "Render/text/animation/HsbColor.h"

#include <algorithm>

#include "Render/Core/MathUtils.h"

namespace KYVideoEngine::Core {

Vec3 rgbToHsb(float r, float g, float b) {
    const float max = std::max(r, std::max(g, b));
    const float min = std::min(r, std::min(g, b));
    const float d = max - min;
    // Black has neither hue nor saturation, and returning here keeps d / max below from dividing
    // zero by zero.
    if (max == 0.0f) return {0.0f, 0.0f, 0.0f};
    float hue = 0.0f;
    if (d != 0.0f) {
        if (r == max) {
            hue = (g - b) / d;
        } else if (g == max) {
            hue = (b - r) / d + 2.0f;
        } else {
            hue = (r - g) / d + 4.0f;
        }
        hue *= 60.0f;
        // Hue goes negative when red is largest and blue exceeds green: (1, 0, 0.5) gives -0.5,
        // then -30, and ends as 330.
        if (hue < 0.0f) hue += 360.0f;
    }
    return {hue, d / max * 100.0f, max * 100.0f};
}

Vec3 hsbToRgb(int h, int s, int v) {
    // A negative hue would give a negative sector and remainder.
    h %= 360;
    if (h < 0) h += 360;
    const float V = static_cast<float>(v) * 2.55f;
    const float m = V * static_cast<float>(100 - s) / 100.0f;
    // The ramp within a 60-degree sector: hue 90 at full saturation and brightness has V 255, m 0
    // and f 127.5, so sector 1 gives about (0.5, 1, 0).
    const float f = (V - m) * static_cast<float>(h % 60) / 60.0f;
    float r, g, b;
    switch (h / 60) {
        case 0:
            r = V, g = m + f, b = m;
            break;
        case 1:
            r = V - f, g = V, b = m;
            break;
        case 2:
            r = m, g = V, b = m + f;
            break;
        case 3:
            r = m, g = V - f, b = V;
            break;
        case 4:
            r = m + f, g = m, b = V;
            break;
        default:
            r = V, g = m, b = V - f;
            break;
    }
    return {clamp(r / 255.0f, 0.0f, 1.0f), clamp(g / 255.0f, 0.0f, 1.0f), clamp(b / 255.0f, 0.0f, 1.0f)};
}

}  // namespace KYVideoEngine::Core
