#pragma once

#include <rapidjson/document.h>

#include "Render/Core/Vec2.h"
#include "Render/text/animation/BaseAnimation.h"
#include "Render/text/animation/TrackedValue.h"

namespace KYVideoEngine::Core {

// Scale factors of the characters (the track holds percent).
class AnimateScale : public BaseAnimation {
public:
    explicit AnimateScale(const rapidjson::Value& track);

    void update(int64_t frame) override;
    void update(double frame) override;
    // The current value; clears the dirty mark.
    Vec2 value();

private:
    TrackedValue<Vec2> mValue{Vec2(0.0f, 0.0f)};
};

}  // namespace KYVideoEngine::Core
