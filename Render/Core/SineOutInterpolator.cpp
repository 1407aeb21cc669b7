#include "Render/Core/SineOutInterpolator.h"

#include <cmath>

#include "Render/Core/MathUtils.h"

namespace KYVideoEngine::Core {

float SineOutInterpolator::interpolate(float t) const {
    return std::sin(t * halfPi());
}

}  // namespace KYVideoEngine::Core
