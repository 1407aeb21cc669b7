#include "Render/Core/QuinticInInterpolator.h"

namespace KYVideoEngine::Core {

float QuinticInInterpolator::interpolate(float t) const {
    return t * t * t * t * t;
}

}  // namespace KYVideoEngine::Core
