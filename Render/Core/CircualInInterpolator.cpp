#include "Render/Core/CircualInInterpolator.h"

#include <cmath>

namespace KYVideoEngine::Core {

float CircualInInterpolator::interpolate(float t) const {
    return 1.0f - std::sqrt(1.0f - t * t);
}

}  // namespace KYVideoEngine::Core
