#pragma once

#include "Render/Core/ProgressInterpolator.h"

namespace KYVideoEngine::Core {

// sqrt((2 - t) t).
class CircualOutInterpolator : public ProgressInterpolator {
public:
    float interpolate(float progress) const override;
};

}  // namespace KYVideoEngine::Core
