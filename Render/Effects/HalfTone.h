#pragma once

#include <cstdint>
#include <string>

#include "Render/Core/Color.h"
#include "Render/Core/Vec2.h"
#include "Render/Effects/GeneralOnePassEffect.h"
#include "Render/Effects/ParameterTable.h"

namespace KYVideoEngine::Core {

// A rotated grid of dots whose size follows the brightness (or one colour
// channel) of the picture, in a foreground colour on a background colour or
// on transparency; the picture's own colours never reach the output.
// Registered as "ZU_Half_Tone", with the parameters of its definition:
//   1 cell size (pixels; 0 or less refused)   2 rotation (degrees)
//   3 grid origin (pixels)   4 foreground   5 background
//   6 hide background   7 affect: 1 luminance, 2 red, 3 green, 4 blue
//   8 affect range (percent)   9 invert affect (bright areas, big dots)
// Parameters the definition lacks keep these values: no cell size yet (the
// background colour everywhere until a positive size arrives), rotation 0,
// origin (0, 0), white on white, background shown, luminance, affect range
// 0, not inverted. An affect outside the list reads as luminance.
class HalfTone : public GeneralOnePassEffect {
public:
    static constexpr const char* kMatchName = "ZU_Half_Tone";

    struct Values {
        // 0 until the definition gives a positive size.
        float size = 0.0f;
        float rotation = 0.0f;
        Vec2 origin;
        Color foreground{1.0f, 1.0f, 1.0f, 1.0f};
        Color background{1.0f, 1.0f, 1.0f, 1.0f};
        bool hideBackground = false;
        int32_t affectType = 0;
        float affectRange = 0.0f;
        bool invertAffect = false;
    };

    explicit HalfTone(RenderLayer* owner);
    // The definition only: the copy starts from the start values.
    HalfTone(const HalfTone& other);
    ~HalfTone() override;

    void update(const TimeUnit& time) override;
    void load(const rapidjson::Value& definition, Config* config) override;

    const Values& values() const { return mValues; }

protected:
    void setUniforms(GLShader& shader, const Vec2& viewPort) override;

private:
    Values mValues;
    ParameterTable<10> mParameters{};
};

}  // namespace KYVideoEngine::Core
