#include "Render/Core/QuinticInOutInterpolator.h"

namespace KYVideoEngine::Core {

float QuinticInOutInterpolator::interpolate(float t) const {
    if (t < 0.5f) return 16.0f * t * t * t * t * t;
    const float f = 2.0f * t - 2.0f;
    return 0.5f * f * f * f * f * f + 1.0f;
}

}  // namespace KYVideoEngine::Core
