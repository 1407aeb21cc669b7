#pragma once

#include <string>

#include "Render/Effects/OnePassEffect.h"
#include "Render/Effects/ValueTrack.h"

namespace KYVideoEngine::Core {

// A power curve on the colour channels: rgb = pow(c, gamma), the value
// being the exponent itself (2 darkens: 0.5 becomes 0.25); alpha kept.
// "data": one number, or a data file holding an array of numbers, one per
// frame (other elements skipped); an inline array is not read.
// Registered as "ZU_Gamma".
class GammaEffect : public OnePassEffect {
public:
    static constexpr const char* kMatchName = "ZU_Gamma";

    explicit GammaEffect(RenderLayer* owner);
    GammaEffect(const GammaEffect& other);
    ~GammaEffect() override;

    void update(const TimeUnit& time) override;
    void load(const rapidjson::Value& entry, Config* config) override;
    bool isAnimated() const override;
    std::string matchName() const override;

    float gamma() const { return mGamma; }

protected:
    void setUniforms(GLShader& shader, GLTexture input) override;

private:
    ValueTrack<float> mGammaTrack;
    float mGamma = 1.0f;
};

}  // namespace KYVideoEngine::Core
