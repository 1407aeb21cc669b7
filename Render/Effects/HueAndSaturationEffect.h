#pragma once

#include <string>

#include "Render/Effects/OnePassEffect.h"
#include "Render/Effects/ValueTrack.h"

namespace KYVideoEngine::Core {

// A hue rotation in YIQ space (hue = atan(Q, I) - the angle), then a
// saturation change towards the grey of the weights (0.2125, 0.7154,
// 0.0721); alpha kept. "data": [hue in degrees, saturation] inline, or a
// data file of such pairs, one per frame. Without data the hue turns by 1
// degree. Registered as "ZU_Hue_And_Saturation".
class HueAndSaturationEffect : public OnePassEffect {
public:
    static constexpr const char* kMatchName = "ZU_Hue_And_Saturation";

    explicit HueAndSaturationEffect(RenderLayer* owner);
    HueAndSaturationEffect(const HueAndSaturationEffect& other);
    ~HueAndSaturationEffect() override;

    void update(const TimeUnit& time) override;
    void load(const rapidjson::Value& entry, Config* config) override;
    bool isAnimated() const override;
    std::string matchName() const override;

    float hue() const { return mHue; }
    float saturation() const { return mSaturation; }
    // The "hueAdjust" uniform: the remainder of the hue by 360 (keeping its
    // sign) in radians.
    static float hueAdjust(float degrees);

protected:
    void setUniforms(GLShader& shader, GLTexture input) override;

private:
    ValueTrack<float> mHueTrack;
    ValueTrack<float> mSaturationTrack;
    float mHue = 1.0f;
    float mSaturation = 1.0f;
};

}  // namespace KYVideoEngine::Core
