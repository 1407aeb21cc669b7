#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Render/Effects/EffectQuad.h"
#include "Render/Effects/ValueTrack.h"
#include "Render/Graph/RenderEffect.h"

namespace KYVideoEngine::Core {

class GLShader;

// Recolours the input through a colour look-up table that another layer of
// the same composition shows (its picture before its own effects): the blue
// of a pixel picks two neighbouring tiles of the table, red and green a
// position inside them, the two table colours are blended by the fraction
// of blue, and the result replaces the input colour by the intensity (the
// input's alpha kept). Table type 1 is a 512 by 512 image of 8 by 8 tiles of
// 64 by 64 pixels (64 blue levels), type 2 a 64 by 64 image of 4 by 4 tiles
// of 16 by 16 (16 levels); other types switch the effect off.
//
// "data" is an object: "layer" (an index counted from the end of the
// composition's layer list, 0 being the last, or a uuid string, which takes
// precedence), "type", and "intensity" (percent: a number, or the name of a
// data file holding one number per frame). The table layer is looked up at
// every call; when it is the owner itself it is never brought to the time
// from the owner's own chain (ReferencedLayer): an adjustment owner's table
// is the effect's input, any other owner's its prepared source frame.
// Registered as "ZU_Look_Up_Image".
class LookUpImageEffect : public RenderEffect {
public:
    static constexpr const char* kMatchName = "ZU_Look_Up_Image";

    explicit LookUpImageEffect(RenderLayer* owner);
    // The clone builds its own program at its first draw.
    LookUpImageEffect(const LookUpImageEffect& other);
    ~LookUpImageEffect() override;

    void draw(GLTexture input, const TimeUnit& time) override;
    void update(const TimeUnit& time) override;
    void load(const rapidjson::Value& entry, Config* config) override;
    bool isAnimated() const override;
    std::string matchName() const override;
    // Only with a table type of 1 or 2 and a table layer.
    bool isApplicable() const override;
    void collectSourceFrames(const TimeUnit& time, FrameRequestMap& requests) override;

    // The layer whose picture is the table, or null.
    RenderLayer* tableLayer() const;

    float intensity() const { return mIntensity; }
    int32_t tableType() const { return mTableType; }
    int32_t layerIndex() const { return mLayerIndex; }
    const std::string& layerId() const { return mLayerId; }
    // Null until the first draw that reaches the program; built for the
    // table type in force then and kept.
    GLShader* shader() const { return mShader.get(); }
    uint32_t quadBuffer() const { return mQuadBuffer.buffer(); }

    // The fragment text of a table type (1, or 2 for any other value).
    static std::string fragmentSource(int32_t tableType);

private:
    GLTexture tablePicture(RenderLayer* table, GLTexture input) const;

    std::unique_ptr<GLShader> mShader;
    EffectQuad mQuadBuffer;
    ValueTrack<float> mIntensityTrack;
    float mIntensity = 100.0f;
    int32_t mLayerIndex = -1;
    std::string mLayerId;
    int32_t mTableType = 1;
};

}  // namespace KYVideoEngine::Core
