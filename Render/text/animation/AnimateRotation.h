#pragma once

#include <rapidjson/document.h>

#include "Render/text/animation/BaseAnimation.h"
#include "Render/text/animation/TrackedValue.h"

namespace KYVideoEngine::Core {

// Rotation of the characters in degrees.
class AnimateRotation : public BaseAnimation {
public:
    explicit AnimateRotation(const rapidjson::Value& track);

    void update(int64_t frame) override;
    void update(double frame) override;
    // The current value; clears the dirty mark.
    float value();

private:
    TrackedValue<float> mValue{0.0f};
};

}  // namespace KYVideoEngine::Core
