#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Render/Core/Color.h"
#include "Render/Core/Vec2.h"
#include "Render/Effects/EffectQuad.h"
#include "Render/Effects/GeneralEffectBase.h"
#include "Render/Effects/ParameterTable.h"

namespace KYVideoEngine::Core {

class GLShader;

// Paints a solid colour or a gradient (linear, radial with a focal point,
// or sweep) of up to 11 colour stops over the picture, masked by the
// picture's alpha and combined with it through a blend mode. Registered as
// "ZU_Fill", with the parameters of its definition (points and the radius
// in pixels of the layer's content):
//   1 fill type + 1: 0 solid, 1 linear, 2 radial, 3 sweep
//   2 solid colour   3, 4 linear start and end   5 radius   6 radial centre
//   7 focal direction (degrees)   8 focal distance (percent of the radius)
//   9 sweep centre   10 blend mode + 1: 0 normal, 1 multiply, 2 add,
//   3 screen, 4 overlay, 5 replace   11 stop count - 1 (11 at most)
//   5i+13, 5i+14, 5i+15 (i = 0..10): stop colour, opacity %, position %
// A type or mode outside its list (as a missing parameter gives) draws
// solid or normal, with one warning. The program depends only on the type
// and the mode; colours, stops and points are uniforms.
class ZUFill : public GeneralEffectBase {
public:
    static constexpr const char* kMatchName = "ZU_Fill";
    static constexpr int kMaxStops = 11;

    struct ColorStop {
        float position = 0.0f;
        Color color;
    };

    explicit ZUFill(RenderLayer* owner);
    // The definition only: no program, no buffer, an empty ramp.
    ZUFill(const ZUFill& other);
    ~ZUFill() override;

    void draw(GLTexture input, const TimeUnit& time) override;
    void update(const TimeUnit& time) override;
    void load(const rapidjson::Value& definition, Config* config) override;

    // Replaces the colour of a stop at exactly that position, else adds one.
    void addColorStop(float position, const Color& color);
    // The ramp in ascending position.
    std::vector<ColorStop> colorStops() const;

    // As read (outside the lists included) and as drawn.
    int32_t fillType() const { return mFillType; }
    int32_t blendMode() const { return mBlendMode; }
    static int32_t drawnFillType(int32_t type);
    static int32_t drawnBlendMode(int32_t mode);
    const Vec2& extent() const { return mExtent; }
    const Vec2& complexPoint() const { return mComplexPoint; }
    float radius() const { return mRadius; }
    int programBuilds() const { return mProgramBuilds; }

    static const char* vertexSource();
    // For the drawn type and mode.
    static std::string fragmentSource(int32_t fillType, int32_t blendMode);

private:
    void warnOutsideLists();

    int32_t mFillType = 0;
    int32_t mBlendMode = 0;
    Vec2 mExtent;
    float mRadius = 0.0f;
    Vec2 mComplexPoint;
    // Position to an index into mStopColors (the colours in the order added).
    std::map<float, size_t> mStops;
    std::vector<Color> mStopColors;
    // By parameter number; null where the definition lacks it.
    ParameterTable<13 + 5 * kMaxStops> mParameters{};
    std::unique_ptr<GLShader> mProgram;
    int mProgramBuilds = 0;
    bool mWarned = false;
    EffectQuad mQuadBuffer;
};

}  // namespace KYVideoEngine::Core
