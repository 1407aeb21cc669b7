#include "Render/Core/QuarticOutInterpolator.h"

namespace KYVideoEngine::Core {

float QuarticOutInterpolator::interpolate(float t) const {
    const float f = t - 1.0f;
    return f * f * f * (1.0f - t) + 1.0f;
}

}  // namespace KYVideoEngine::Core
