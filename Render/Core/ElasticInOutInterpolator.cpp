#include "Render/Core/ElasticInOutInterpolator.h"

#include <cmath>

#include "Render/Core/MathUtils.h"

namespace KYVideoEngine::Core {

float ElasticInOutInterpolator::interpolate(float t) const {
    const float u = 2.0f * t - 1.0f;
    if (t < 0.5f) return 0.5f * std::sin(13.0f * halfPi() * (2.0f * t)) * std::pow(2.0f, 10.0f * u);
    return 0.5f * (std::sin(-13.0f * halfPi() * (u + 1.0f)) * std::pow(2.0f, -10.0f * u) + 2.0f);
}

}  // namespace KYVideoEngine::Core
