#include "Render/Core/HoldInterpolator.h"

namespace KYVideoEngine::Core {

float HoldInterpolator::interpolate(float t) const {
    return t < 1.0f ? 0.0f : 1.0f;
}

}  // namespace KYVideoEngine::Core
