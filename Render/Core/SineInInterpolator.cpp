#include "Render/Core/SineInInterpolator.h"

#include <cmath>

#include "Render/Core/MathUtils.h"

namespace KYVideoEngine::Core {

float SineInInterpolator::interpolate(float t) const {
    return std::sin((t - 1.0f) * halfPi()) + 1.0f;
}

}  // namespace KYVideoEngine::Core
