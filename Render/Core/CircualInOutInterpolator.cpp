#include "Render/Core/CircualInOutInterpolator.h"

#include <cmath>

namespace KYVideoEngine::Core {

float CircualInOutInterpolator::interpolate(float t) const {
    if (t < 0.5f) return 0.5f * (1.0f - std::sqrt(1.0f - 4.0f * t * t));
    return 0.5f * (std::sqrt(-(2.0f * t - 3.0f) * (2.0f * t - 1.0f)) + 1.0f);
}

}  // namespace KYVideoEngine::Core
