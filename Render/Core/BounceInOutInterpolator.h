#pragma once

#include "Render/Core/BounceCurve.h"
#include "Render/Core/ProgressInterpolator.h"

namespace KYVideoEngine::Core {

// BounceIn then BounceOut, joined at one half. The amplitude scales how deep the later bounces dip below 1.
class BounceInOutInterpolator : public ProgressInterpolator {
public:
    explicit BounceInOutInterpolator(float amplitude = kDefaultBounceAmplitude);

    float interpolate(float progress) const override;
    float amplitude() const { return mAmplitude; }

private:
    float mAmplitude;
};

}  // namespace KYVideoEngine::Core
