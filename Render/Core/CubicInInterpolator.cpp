#include "Render/Core/CubicInInterpolator.h"

namespace KYVideoEngine::Core {

float CubicInInterpolator::interpolate(float t) const {
    return t * t * t;
}

}  // namespace KYVideoEngine::Core
