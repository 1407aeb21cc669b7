#pragma once

#include <rapidjson/document.h>

#include <cstdint>

#include "Render/Core/Color.h"
#include "Render/text/animation/TrackedValue.h"

namespace KYVideoEngine::Core {

// The five tracks of an animated character colour (fill or stroke): a packed
// 0xRRGGBB colour, an opacity (0..1), and shifts of hue (degrees),
// saturation and brightness (percentage points).
class ColorTracks {
public:
    // Reads "color", "opacity", "hue", "saturation" and "brightness"; true
    // when any track got samples (their first samples are then current).
    bool read(const rapidjson::Value& object);
    bool multiSample() const;

    // Each update tells whether any current value changed. The colour track
    // never blends: a fractional position takes the sample of its frame.
    bool update(int64_t frame);
    bool update(double frame);

    // The base colour with the tracks blended in by weight.
    Color apply(const Color& base, float weight) const;

private:
    TrackedValue<uint32_t> mColor{0u};
    TrackedValue<float> mOpacity{1.0f};
    TrackedValue<float> mHue{0.0f};
    TrackedValue<float> mSaturation{0.0f};
    TrackedValue<float> mBrightness{0.0f};
};

}  // namespace KYVideoEngine::Core
