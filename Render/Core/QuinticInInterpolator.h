#pragma once

#include "Render/Core/ProgressInterpolator.h"

namespace KYVideoEngine::Core {

// t^5.
class QuinticInInterpolator : public ProgressInterpolator {
public:
    float interpolate(float progress) const override;
};

}  // namespace KYVideoEngine::Core
