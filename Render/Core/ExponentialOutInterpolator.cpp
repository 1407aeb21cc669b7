#include "Render/Core/ExponentialOutInterpolator.h"

#include <cmath>

namespace KYVideoEngine::Core {

float ExponentialOutInterpolator::interpolate(float t) const {
    if (t == 1.0f) return t;
    return 1.0f - std::pow(2.0f, -10.0f * t);
}

}  // namespace KYVideoEngine::Core
