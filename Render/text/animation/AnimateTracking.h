#pragma once

#include <rapidjson/document.h>

#include <cstdint>

#include "Render/Core/Vec2.h"
#include "Render/text/animation/BaseAnimation.h"
#include "Render/text/animation/TrackedValue.h"

namespace KYVideoEngine::Core {

// Extra advance around the characters, in pixels at the preset's text size:
// an amount track and a type track that says where the amount goes.
class AnimateTracking : public BaseAnimation {
public:
    // 1: half before and half after the character; 2: all before; 3: all
    // after. Other values keep the previous result.
    using TrackingType = int32_t;

    explicit AnimateTracking(const rapidjson::Value& track);

    void update(int64_t frame) override;
    void update(double frame) override;
    // (before, after); clears the dirty mark.
    Vec2 value();

private:
    void computeResult();

    TrackedValue<float> mAmount{0.0f};
    TrackedValue<TrackingType> mType{1};
    Vec2 mResult{0.0f, 0.0f};
};

}  // namespace KYVideoEngine::Core
