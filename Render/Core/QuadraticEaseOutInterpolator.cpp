#include "Render/Core/QuadraticEaseOutInterpolator.h"

namespace KYVideoEngine::Core {

float QuadraticEaseOutInterpolator::interpolate(float t) const {
    return -(t * (t - 2.0f));
}

}  // namespace KYVideoEngine::Core
