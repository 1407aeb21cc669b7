#include "Render/Core/BounceInInterpolator.h"

#include "Render/Core/BounceCurve.h"

namespace KYVideoEngine::Core {

BounceInInterpolator::BounceInInterpolator(float amplitude) : mAmplitude(amplitude) {}

float BounceInInterpolator::interpolate(float t) const {
    return bounceIn(t, mAmplitude);
}

}  // namespace KYVideoEngine::Core
