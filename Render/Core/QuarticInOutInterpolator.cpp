#include "Render/Core/QuarticInOutInterpolator.h"

namespace KYVideoEngine::Core {

float QuarticInOutInterpolator::interpolate(float t) const {
    if (t < 0.5f) return 8.0f * t * t * t * t;
    const float f = t - 1.0f;
    return -8.0f * f * f * f * f + 1.0f;
}

}  // namespace KYVideoEngine::Core
