#include "Render/Core/CubicOutInterpolator.h"

namespace KYVideoEngine::Core {

float CubicOutInterpolator::interpolate(float t) const {
    const float f = t - 1.0f;
    return f * f * f + 1.0f;
}

}  // namespace KYVideoEngine::Core
