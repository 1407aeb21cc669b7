#include "Render/Core/ExponentialInInterpolator.h"

#include <cmath>

namespace KYVideoEngine::Core {

float ExponentialInInterpolator::interpolate(float t) const {
    if (t == 0.0f) return t;
    return std::pow(2.0f, 10.0f * (t - 1.0f));
}

}  // namespace KYVideoEngine::Core
