#include "Render/Core/QuarticInInterpolator.h"

namespace KYVideoEngine::Core {

float QuarticInInterpolator::interpolate(float t) const {
    return t * t * t * t;
}

}  // namespace KYVideoEngine::Core
