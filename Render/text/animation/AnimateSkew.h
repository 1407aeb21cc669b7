#pragma once

#include <rapidjson/document.h>

#include "Render/Core/Vec2.h"
#include "Render/text/animation/BaseAnimation.h"
#include "Render/text/animation/TrackedValue.h"

namespace KYVideoEngine::Core {

// Skew of the characters: an angle and the axis it acts along, both in
// degrees and each on its own track. Without an axis track the axis is 0.
class AnimateSkew : public BaseAnimation {
public:
    // axisTrack: the animator's "skew_axis" member, or null when it has none.
    AnimateSkew(const rapidjson::Value& skewTrack, const rapidjson::Value* axisTrack);

    void update(int64_t frame) override;
    void update(double frame) override;
    // (skew, axis); clears the dirty mark.
    Vec2 value();

private:
    TrackedValue<float> mSkew{0.0f};
    TrackedValue<float> mAxis{0.0f};
};

}  // namespace KYVideoEngine::Core
