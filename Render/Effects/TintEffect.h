#pragma once

#include <string>

#include "Render/Core/Color.h"
#include "Render/Effects/OnePassEffect.h"
#include "Render/Effects/ValueTrack.h"

namespace KYVideoEngine::Core {

// Maps each pixel's luminance (weights 0.2125, 0.7154, 0.0721) onto the
// gradient from a black colour to a white colour and blends that with the
// input by the factor (1 fully tinted, 0 the input); alpha kept, the two
// colours' alphas unused. "data": [black r, g, b, a, white r, g, b, a,
// factor] inline, or a data file of such records, one per frame.
// Registered as "ADBE Tint".
class TintEffect : public OnePassEffect {
public:
    static constexpr const char* kMatchName = "ADBE Tint";

    struct DataPack {
        Color black{0.0f, 0.0f, 0.0f, 1.0f};
        Color white{1.0f, 1.0f, 1.0f, 1.0f};
        float factor = 1.0f;
    };

    explicit TintEffect(RenderLayer* owner);
    TintEffect(const TintEffect& other);
    ~TintEffect() override;

    void update(const TimeUnit& time) override;
    void load(const rapidjson::Value& entry, Config* config) override;
    bool isAnimated() const override;
    std::string matchName() const override;

    const DataPack& data() const { return mData; }

protected:
    void setUniforms(GLShader& shader, GLTexture input) override;

private:
    ValueTrack<DataPack> mDataTrack;
    DataPack mData;
};

}  // namespace KYVideoEngine::Core
