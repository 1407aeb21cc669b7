#include "Render/Core/ElasticInInterpolator.h"

#include <cmath>

#include "Render/Core/MathUtils.h"

namespace KYVideoEngine::Core {

float ElasticInInterpolator::interpolate(float t) const {
    return std::sin(13.0f * halfPi() * t) * std::pow(2.0f, 10.0f * (t - 1.0f));
}

}  // namespace KYVideoEngine::Core
