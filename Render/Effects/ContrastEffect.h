#pragma once

#include <string>

#include "Render/Effects/OnePassEffect.h"
#include "Render/Effects/ValueTrack.h"

namespace KYVideoEngine::Core {

// Contrast around mid grey, then an added brightness: rgb = (c - 0.5) *
// contrast + 0.5 + brightness / 100; alpha kept. "data": [contrast,
// brightness] inline, or a data file of such pairs, one per frame.
// Registered as "ZU_Contrast".
//
// Without data the brightness stays at its default of 100 percent, which
// adds 1.0 to every channel: every visible pixel turns white and keeps its
// alpha. Templates always carry data; the default is kept as the effect has
// always had it.
class ContrastEffect : public OnePassEffect {
public:
    static constexpr const char* kMatchName = "ZU_Contrast";

    explicit ContrastEffect(RenderLayer* owner);
    ContrastEffect(const ContrastEffect& other);
    ~ContrastEffect() override;

    void update(const TimeUnit& time) override;
    void load(const rapidjson::Value& entry, Config* config) override;
    bool isAnimated() const override;
    std::string matchName() const override;

    float contrast() const { return mContrast; }
    float brightness() const { return mBrightness; }

protected:
    void setUniforms(GLShader& shader, GLTexture input) override;

private:
    ValueTrack<float> mContrastTrack;
    ValueTrack<float> mBrightnessTrack;
    float mContrast = 1.0f;
    float mBrightness = 100.0f;
};

}  // namespace KYVideoEngine::Core
