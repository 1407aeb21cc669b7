#include "Render/Core/BounceOutInterpolator.h"

#include "Render/Core/BounceCurve.h"

namespace KYVideoEngine::Core {

BounceOutInterpolator::BounceOutInterpolator(float amplitude) : mAmplitude(amplitude) {}

float BounceOutInterpolator::interpolate(float t) const {
    return bounceOut(t, mAmplitude);
}

}  // namespace KYVideoEngine::Core
