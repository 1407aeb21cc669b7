#include "Render/Core/BackEaseInInterpolator.h"

#include <cmath>

#include "Render/Core/MathUtils.h"

namespace KYVideoEngine::Core {

float BackEaseInInterpolator::interpolate(float t) const {
    return t * t * t - t * std::sin(t * pi());
}

}  // namespace KYVideoEngine::Core
