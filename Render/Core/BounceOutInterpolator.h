#pragma once

#include "Render/Core/BounceCurve.h"
#include "Render/Core/ProgressInterpolator.h"

namespace KYVideoEngine::Core {

// Falls to 1 and bounces on it. The amplitude scales how deep the later bounces dip below 1.
class BounceOutInterpolator : public ProgressInterpolator {
public:
    explicit BounceOutInterpolator(float amplitude = kDefaultBounceAmplitude);

    float interpolate(float progress) const override;
    float amplitude() const { return mAmplitude; }

private:
    float mAmplitude;
};

}  // namespace KYVideoEngine::Core
