#pragma once

#include <string>

#include "Render/Core/Color.h"
#include "Render/Core/Vec2.h"
#include "Render/Effects/GeneralOnePassEffect.h"
#include "Render/Effects/ParameterTable.h"

namespace KYVideoEngine::Core {

// A banknote engraving: up to six layers of wavy parallel lines at fixed
// angles, more layers where the posterised picture is darker, on white
// paper (or transparency); the output's alpha is the picture's. Registered
// as "ZU_Money_Filter", with the parameters of its definition:
//   1 wave width (pixels)   2 wave height (pixels)   3 threshold (percent:
//   how many line layers appear)   4 line colour   5 lines in the picture's
//   colours   6 origin of the pattern (pixels, not scaled to the preview)
//   7 hide paper
// Parameters the definition lacks keep these values: wave width 10, wave
// height 0 (straight lines), threshold 0 (paper only), white lines, no
// picture colours, origin (0, 0), paper shown. A wave width of 0 draws
// straight lines.
class MoneyFilter : public GeneralOnePassEffect {
public:
    static constexpr const char* kMatchName = "ZU_Money_Filter";

    struct Values {
        float waveWidth = 10.0f;
        float waveHeight = 0.0f;
        float threshold = 0.0f;
        Color lineColor{1.0f, 1.0f, 1.0f, 1.0f};
        bool pictureColors = false;
        Vec2 origin;
        bool hidePaper = false;
    };

    explicit MoneyFilter(RenderLayer* owner);
    // The definition only: the copy starts from the start values.
    MoneyFilter(const MoneyFilter& other);
    ~MoneyFilter() override;

    void update(const TimeUnit& time) override;
    void load(const rapidjson::Value& definition, Config* config) override;

    const Values& values() const { return mValues; }

protected:
    void setUniforms(GLShader& shader, const Vec2& viewPort) override;

private:
    Values mValues;
    ParameterTable<8> mParameters{};
};

}  // namespace KYVideoEngine::Core
