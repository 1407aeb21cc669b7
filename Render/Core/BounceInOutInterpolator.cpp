#include "Render/Core/BounceInOutInterpolator.h"

#include "Render/Core/BounceCurve.h"

namespace KYVideoEngine::Core {

BounceInOutInterpolator::BounceInOutInterpolator(float amplitude) : mAmplitude(amplitude) {}

float BounceInOutInterpolator::interpolate(float t) const {
    return bounceInOut(t, mAmplitude);
}

}  // namespace KYVideoEngine::Core
