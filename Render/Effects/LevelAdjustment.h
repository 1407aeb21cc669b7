#pragma once

#include <string>

#include "Render/Core/Vec3.h"
#include "Render/Effects/OnePassEffect.h"

namespace KYVideoEngine::Core {

// A levels control per channel (x red, y green, z blue): input black point,
// gamma, input white point and output range. Per channel
// v = min(max(c - minimum, 0) / (maximum - minimum), 1), v = pow(v, 1 /
// middle), out = mix(minOutput, maxOutput, v); alpha kept. It reads no data:
// the setters (which do not clamp) give its values, and as constructed it
// leaves the picture unchanged. A white point at or below the black point,
// or a middle at or below 0, is held at 1e-5 above it in the divisions, so
// no channel is undefined. Registered as "ZU_Level_Adjustment".
class LevelAdjustment : public OnePassEffect {
public:
    static constexpr const char* kMatchName = "ZU_Level_Adjustment";

    explicit LevelAdjustment(RenderLayer* owner);
    LevelAdjustment(const LevelAdjustment& other);
    ~LevelAdjustment() override;

    std::string matchName() const override;

    void setLevels(float minimum, float middle, float maximum, float minOutput = 0.0f,
                   float maxOutput = 1.0f);
    void setRedLevels(float minimum, float middle, float maximum, float minOutput = 0.0f,
                      float maxOutput = 1.0f);
    void setGreenLevels(float minimum, float middle, float maximum, float minOutput = 0.0f,
                        float maxOutput = 1.0f);
    void setBlueLevels(float minimum, float middle, float maximum, float minOutput = 0.0f,
                       float maxOutput = 1.0f);

    Vec3 levelMinimum() const { return mLevelMinimum; }
    Vec3 levelMiddle() const { return mLevelMiddle; }
    Vec3 levelMaximum() const { return mLevelMaximum; }
    Vec3 minOutput() const { return mMinOutput; }
    Vec3 maxOutput() const { return mMaxOutput; }

protected:
    void setUniforms(GLShader& shader, GLTexture input) override;

private:
    // Component 0, 1 or 2 of all five vectors.
    void setChannelLevels(int channel, float minimum, float middle, float maximum, float minOutput,
                          float maxOutput);

    Vec3 mLevelMinimum{0.0f, 0.0f, 0.0f};
    Vec3 mLevelMiddle{1.0f, 1.0f, 1.0f};
    Vec3 mLevelMaximum{1.0f, 1.0f, 1.0f};
    Vec3 mMinOutput{0.0f, 0.0f, 0.0f};
    Vec3 mMaxOutput{1.0f, 1.0f, 1.0f};
};

}  // namespace KYVideoEngine::Core
