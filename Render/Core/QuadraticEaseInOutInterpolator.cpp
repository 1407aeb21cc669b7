#include "Render/Core/QuadraticEaseInOutInterpolator.h"

namespace KYVideoEngine::Core {

float QuadraticEaseInOutInterpolator::interpolate(float t) const {
    if (t < 0.5f) return 2.0f * t * t;
    return -2.0f * t * t + 4.0f * t - 1.0f;
}

}  // namespace KYVideoEngine::Core
