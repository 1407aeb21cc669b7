#include "Render/Core/BackEaseOutInterpolator.h"

#include <cmath>

#include "Render/Core/MathUtils.h"

namespace KYVideoEngine::Core {

float BackEaseOutInterpolator::interpolate(float t) const {
    const float f = 1.0f - t;
    return 1.0f - (f * f * f - f * std::sin(f * pi()));
}

}  // namespace KYVideoEngine::Core
