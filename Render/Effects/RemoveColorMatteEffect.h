#pragma once

#include <string>

#include "Render/Core/Color.h"
#include "Render/Effects/OnePassEffect.h"
#include "Render/Effects/ValueTrack.h"

namespace KYVideoEngine::Core {

// Removes a colour matte from semi-transparent pixels, undoing their
// premultiplication against a background colour: rgb = (c - (1 - a) *
// matte) / a where a > 0; pixels of alpha 0 are unchanged; alpha kept.
// "data": [r, g, b, a] inline, or a data file of such colours, one per
// frame; opaque black without data. Registered as
// "ADBE Remove Color Matting".
class RemoveColorMatteEffect : public OnePassEffect {
public:
    static constexpr const char* kMatchName = "ADBE Remove Color Matting";

    explicit RemoveColorMatteEffect(RenderLayer* owner);
    RemoveColorMatteEffect(const RemoveColorMatteEffect& other);
    ~RemoveColorMatteEffect() override;

    void update(const TimeUnit& time) override;
    void load(const rapidjson::Value& entry, Config* config) override;
    bool isAnimated() const override;
    std::string matchName() const override;

    Color color() const { return mColor; }

protected:
    void setUniforms(GLShader& shader, GLTexture input) override;

private:
    ValueTrack<Color> mColorTrack;
    Color mColor{0.0f, 0.0f, 0.0f, 1.0f};
};

}  // namespace KYVideoEngine::Core
