#pragma once

#include <string>

#include "Render/Core/Color.h"
#include "Render/Effects/OnePassEffect.h"
#include "Render/Effects/ValueTrack.h"

namespace KYVideoEngine::Core {

// Maps each pixel's luminance (weights 0.2125, 0.7154, 0.0721) onto a
// three-colour gradient, black at 0, the middle colour at 0.5 (which takes
// the upper half), white at 1, and blends the input back in by the factor:
// 1 keeps the input, 0 is fully toned (the opposite sense of TintEffect);
// alpha kept. "data": [black r, g, b, a, middle r, g, b, a, white r, g, b, a,
// factor] inline, or a data file of such records, one per frame.
// Registered as "ADBE Tritone".
class TritoneEffect : public OnePassEffect {
public:
    static constexpr const char* kMatchName = "ADBE Tritone";

    struct DataPack {
        Color black{0.0f, 0.0f, 0.0f, 1.0f};
        Color middleColor{0.5f, 0.5f, 0.5f, 1.0f};
        Color white{1.0f, 1.0f, 1.0f, 1.0f};
        float factor = 1.0f;
    };

    explicit TritoneEffect(RenderLayer* owner);
    TritoneEffect(const TritoneEffect& other);
    ~TritoneEffect() override;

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
