#pragma once

#include <rapidjson/document.h>

#include "Render/Core/Color.h"
#include "Render/text/animation/BaseAnimation.h"
#include "Render/text/animation/ColorTracks.h"

namespace KYVideoEngine::Core {

// The stroke colour of the characters: colour, opacity and hue, saturation
// and brightness shifts, blended into a base colour by a weight.
class AnimateStrokeColor : public BaseAnimation {
public:
    explicit AnimateStrokeColor(const rapidjson::Value& track);

    void update(int64_t frame) override;
    void update(double frame) override;
    // The base colour with the property blended in by weight; clears the
    // dirty mark.
    Color apply(const Color& base, float weight);

private:
    ColorTracks mTracks;
};

}  // namespace KYVideoEngine::Core
