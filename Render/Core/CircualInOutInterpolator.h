#pragma once

#include "Render/Core/ProgressInterpolator.h"

namespace KYVideoEngine::Core {

// Quarter circles joined at one half.
class CircualInOutInterpolator : public ProgressInterpolator {
public:
    float interpolate(float progress) const override;
};

}  // namespace KYVideoEngine::Core
