#pragma once

#include "Render/Core/BounceCurve.h"
#include "Render/Core/ProgressInterpolator.h"

namespace KYVideoEngine::Core {

// Bounces off 0 before rising to 1. The amplitude scales how deep the later bounces dip below 1.
class BounceInInterpolator : public ProgressInterpolator {
public:
    explicit BounceInInterpolator(float amplitude = kDefaultBounceAmplitude);

    float interpolate(float progress) const override;
    float amplitude() const { return mAmplitude; }

private:
    float mAmplitude;
};

}  // namespace KYVideoEngine::Core
