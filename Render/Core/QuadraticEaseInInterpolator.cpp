#include "Render/Core/QuadraticEaseInInterpolator.h"

namespace KYVideoEngine::Core {

float QuadraticEaseInInterpolator::interpolate(float t) const {
    return t * t;
}

}  // namespace KYVideoEngine::Core
