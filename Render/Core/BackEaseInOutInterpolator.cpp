#include "Render/Core/BackEaseInOutInterpolator.h"

#include <cmath>

#include "Render/Core/MathUtils.h"

namespace KYVideoEngine::Core {

float BackEaseInOutInterpolator::interpolate(float t) const {
    if (t < 0.5f) {
        const float f = 2.0f * t;
        return 0.5f * (f * f * f - f * std::sin(f * pi()));
    }
    const float f = 1.0f - (2.0f * t - 1.0f);
    return 0.5f * (1.0f - (f * f * f - f * std::sin(f * pi()))) + 0.5f;
}

}  // namespace KYVideoEngine::Core
