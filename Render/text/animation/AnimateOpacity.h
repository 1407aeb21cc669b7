#pragma once

#include <rapidjson/document.h>

#include "Render/text/animation/BaseAnimation.h"
#include "Render/text/animation/TrackedValue.h"

namespace KYVideoEngine::Core {

// Opacity of the characters, 0..1 (the track holds percent).
class AnimateOpacity : public BaseAnimation {
public:
    explicit AnimateOpacity(const rapidjson::Value& track);

    void update(int64_t frame) override;
    void update(double frame) override;
    // The current value; clears the dirty mark.
    float value();

private:
    TrackedValue<float> mValue{1.0f};
};

}  // namespace KYVideoEngine::Core
