#include "Render/Core/ExponentialInOutInterpolator.h"

#include <cmath>

namespace KYVideoEngine::Core {

float ExponentialInOutInterpolator::interpolate(float t) const {
    if (t == 0.0f || t == 1.0f) return t;
    if (t < 0.5f) return 0.5f * std::pow(2.0f, 20.0f * t - 10.0f);
    return -0.5f * std::pow(2.0f, -20.0f * t + 10.0f) + 1.0f;
}

}  // namespace KYVideoEngine::Core
