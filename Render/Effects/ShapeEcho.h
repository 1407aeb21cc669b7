#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "Render/Core/Affine.h"
#include "Render/Core/Color.h"
#include "Render/Core/Vec2.h"
#include "Render/Effects/EffectQuad.h"
#include "Render/Effects/GeneralEffectBase.h"
#include "Render/Effects/ParameterTable.h"

namespace KYVideoEngine::Core {

class GLShader;

// Cuts the picture with a shape (circle, ring, diagonal cross, triangle,
// rectangle, hexagon, octagon, offset cross or chevron) and repeats the cut
// as up to 20 echoes, each moved, scaled, turned, resized and faded a step
// more than the one before, with a soft shadow or a hard stroke about every
// echo; all in one pass, the echoes' inverse transforms worked out on the
// CPU. Registered as "ZU_Shape_Echo", with the parameters of its definition
// (sizes and offsets in pixels of the layer's content, angles in degrees,
// the /100 ones in percent):
//   1 shape kind 1..9    2 size 1        3 size 2        4 centre
//   5 shape rotation     6 invert (== 1) 7 hide background (== 1)
//   9 shadow mode (== 1: soft shadow, else stroke)      10 shadow size
//   11 shadow colour     12 shadow alpha /100           13 stroke width
//   14 stroke colour     15 stroke alpha /100           18 instances 0..20
//   19, 20 size 1 and 2 steps     21, 22 offset steps x and y
//   23, 24 scale steps x and y /100   25 rotation step   26 opacity step /100
// Parameters 1, 6, 7, 9 and 18 that the definition lacks read as 1 (18 as
// 5) on every update, so a missing invert, hide-background or shadow-mode
// switch is on. A kind outside 1..9 draws the picture unchanged (with one
// warning). The program is rebuilt only when the kind changes.
class ShapeEcho : public GeneralEffectBase {
public:
    static constexpr const char* kMatchName = "ZU_Shape_Echo";
    static constexpr int kMaxInstances = 20;

    // The values of the current frame, at their start values.
    struct Values {
        int32_t shapeKind = 0;
        float size1 = 300.0f;
        float size2 = 50.0f;
        Vec2 center;
        float rotation = 0.0f;
        bool invert = false;
        bool hideBackground = false;
        bool shadowMode = true;
        float shadowSize = 100.0f;
        Color shadowColor{1.0f, 1.0f, 1.0f, 1.0f};
        float shadowAlpha = 0.4f;
        float strokeWidth = 10.0f;
        Color strokeColor{1.0f, 1.0f, 1.0f, 1.0f};
        float strokeAlpha = 1.0f;
        int32_t instances = 5;
        float size1Step = 0.0f;
        float size2Step = 0.0f;
        float offsetX = 0.0f;
        float offsetY = 0.0f;
        float scaleStepX = 0.1f;
        float scaleStepY = 0.1f;
        float rotationStep = 0.0f;
        float opacityStep = 0.0f;
    };

    // What a draw sends, in output pixels.
    struct Uniforms {
        Vec2 viewPort;
        Vec2 center;
        float shapeSize1 = 0.0f;
        float shapeSize2 = 0.0f;
        Affine shapeTransform;
        float drawShadow = 0.0f;
        float shadowSize = 0.0f;
        float shadowAlpha = 0.0f;
        Color shadowColor;
        int instances = 0;
        float shapeSize1Offset = 0.0f;
        float shapeSize2Offset = 0.0f;
        float opacityOffset = 0.0f;
        float bgAlpha = 1.0f;
        float alphaFactor = -1.0f;
        // Echo k carries an output pixel back into the unmoved shape's
        // frame; the first instances entries are sent.
        std::array<Affine, kMaxInstances> transforms;
    };

    explicit ShapeEcho(RenderLayer* owner);
    // The definition only: the copy starts from the start values.
    ShapeEcho(const ShapeEcho& other);
    ~ShapeEcho() override;

    void draw(GLTexture input, const TimeUnit& time) override;
    void update(const TimeUnit& time) override;
    void load(const rapidjson::Value& definition, Config* config) override;

    const Values& values() const { return mValues; }
    // From the values, the owner's bounds and the preview scale.
    Uniforms uniforms() const;
    int programBuilds() const { return mProgramBuilds; }

    static const char* vertexSource();
    // The main source followed by the kind's shape function; empty for a
    // kind outside 1..9.
    static std::string fragmentSource(int32_t shapeKind);
    static const char* shapeFunctionSource(int32_t shapeKind);

private:
    Values mValues;
    // By parameter number; null where the definition lacks it.
    ParameterTable<27> mParameters{};
    std::unique_ptr<GLShader> mProgram;
    int mProgramBuilds = 0;
    bool mWarnedKind = false;
    EffectQuad mQuadBuffer;
};

}  // namespace KYVideoEngine::Core
