#pragma once

#include "Render/Core/ProgressInterpolator.h"

namespace KYVideoEngine::Core {

// 4t^3 below one half, 0.5 (2t - 2)^3 + 1 from one half on.
class CubicInOutInterpolator : public ProgressInterpolator {
public:
    float interpolate(float progress) const override;
};

}  // namespace KYVideoEngine::Core
