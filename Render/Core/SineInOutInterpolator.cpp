#include "Render/Core/SineInOutInterpolator.h"

#include <cmath>

#include "Render/Core/MathUtils.h"

namespace KYVideoEngine::Core {

float SineInOutInterpolator::interpolate(float t) const {
    return 0.5f * (1.0f - std::cos(t * pi()));
}

}  // namespace KYVideoEngine::Core
