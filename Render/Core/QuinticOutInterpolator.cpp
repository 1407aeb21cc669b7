#include "Render/Core/QuinticOutInterpolator.h"

namespace KYVideoEngine::Core {

float QuinticOutInterpolator::interpolate(float t) const {
    const float f = t - 1.0f;
    return f * f * f * f * f + 1.0f;
}

}  // namespace KYVideoEngine::Core
