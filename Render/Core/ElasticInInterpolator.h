#pragma once

#include "Render/Core/ProgressInterpolator.h"

namespace KYVideoEngine::Core {

// A growing sine wave: sin(13 halfPi t) 2^(10 (t - 1)).
class ElasticInInterpolator : public ProgressInterpolator {
public:
    float interpolate(float progress) const override;
};

}  // namespace KYVideoEngine::Core
