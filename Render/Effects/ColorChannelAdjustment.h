#pragma once

#include <string>

#include "Render/Core/Vec3.h"
#include "Render/Effects/OnePassEffect.h"
#include "Render/Effects/ValueTrack.h"

namespace KYVideoEngine::Core {

// Pushes each of red, green and blue towards 1 (a positive amount) or 0 (a
// negative one) by its own amount in -1..1, then changes saturation towards
// the grey of the weights (0.2125, 0.7154, 0.0721); alpha kept. "data": [red,
// green, blue, saturation] inline, or a data file of such sets, one per
// frame. Registered as "ZU_Color_Channel_Adjustment".
class ColorChannelAdjustment : public OnePassEffect {
public:
    static constexpr const char* kMatchName = "ZU_Color_Channel_Adjustment";

    explicit ColorChannelAdjustment(RenderLayer* owner);
    ColorChannelAdjustment(const ColorChannelAdjustment& other);
    ~ColorChannelAdjustment() override;

    void update(const TimeUnit& time) override;
    void load(const rapidjson::Value& entry, Config* config) override;
    bool isAnimated() const override;
    std::string matchName() const override;

    // Current values; the next update replaces them where a track has data.
    void setChannel(const Vec3& channel) { mChannel = channel; }
    void setSaturation(float saturation) { mSaturation = saturation; }
    Vec3 channel() const { return mChannel; }
    float saturation() const { return mSaturation; }

protected:
    void setUniforms(GLShader& shader, GLTexture input) override;

private:
    ValueTrack<Vec3> mChannelTrack;
    ValueTrack<float> mSaturationTrack;
    Vec3 mChannel{0.0f, 0.0f, 0.0f};
    float mSaturation = 1.0f;
};

}  // namespace KYVideoEngine::Core
