#include "Render/Core/CircualOutInterpolator.h"

#include <cmath>

namespace KYVideoEngine::Core {

float CircualOutInterpolator::interpolate(float t) const {
    return std::sqrt((2.0f - t) * t);
}

}  // namespace KYVideoEngine::Core
