#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "Render/Core/Affine.h"
#include "Render/Core/Color.h"
#include "Render/Core/Vec2.h"
#include "Render/Core/Vec2i.h"
#include "Render/Effects/EffectBuffer.h"
#include "Render/Effects/GeneralEffectBase.h"

namespace KYVideoEngine::Core {

class GLShader;

// A two-picture transition driven by one factor (0 to 1): the previous
// picture is the effect's input, the next one the source frame of another
// layer of the composition, named by parameter 1. Each picture is moved,
// scaled and turned by a 2D transform of its own, shaken by a deterministic
// noise read from the digits of pi, bent by a radial lens with chromatic
// aberration, tinted and colour-adjusted; the two are then mixed by the
// factor. Every shaping value follows the factor through a curve (a peak,
// 0 at both ends and 1 halfway, or linear), so one animated factor runs the
// whole transition. The parameters come from the effect definition; the
// program is generated per layer mode (0 leaves pixels moved out
// transparent, 1 tiles the picture, 2 mirrors alternate tiles).
// Registered as "ZU_Transition_Kit".
class TransitionKit : public GeneralEffectBase {
public:
    static constexpr const char* kMatchName = "ZU_Transition_Kit";

    // The values in force, read from the parameters by update.
    struct Values {
        std::string nextLayerKey;
        int32_t layerMode = 0;
        float factor = 0.0f;
        // Divided by the reference size.
        Vec2 anchor;
        float offsetX = 0.0f;
        float offsetY = 0.0f;
        int32_t positionCurve = 0;
        float scaleDeltaX = 0.0f;
        float scaleDeltaY = 0.0f;
        int32_t scaleCurve = 0;
        float rotation = 0.0f;
        int32_t rotationCurve = 0;
        // Divided by the reference width.
        float positionNoise = 0.0f;
        float rotationNoise = 0.0f;
        float scaleNoise = 0.0f;
        float noiseFrequency = 0.0f;
        bool sameNoise = false;
        float lensDistortion = 0.0f;
        float chromaticAberration = 0.0f;
        int32_t lensCurve = 0;
        Color tintColor;
        float tint = 0.0f;
        float hueAdjust = 0.0f;
        float saturation = 0.0f;
        float brightness = 0.0f;
        float contrast = 0.0f;
    };

    // What one draw hands the program.
    struct Uniforms {
        Vec2 viewPort;
        int32_t layerMode = 0;
        float factor = 0.0f;
        float lensDistortion0 = 0.0f;
        float lensDistortion1 = 0.0f;
        float chromaticAberration = 0.0f;
        // View pixels (y down) to picture pixels of each side.
        Affine transform0;
        Affine transform1;
        Color tintColor;
        float tint = 0.0f;
        float hueAdjust = 0.0f;
        float saturation = 1.0f;
        float brightness = 0.0f;
        float contrast = 1.0f;
    };

    explicit TransitionKit(RenderLayer* owner);
    // The definition is copied; values, program and buffer start afresh.
    TransitionKit(const TransitionKit& other);
    ~TransitionKit() override;

    void draw(GLTexture input, const TimeUnit& time) override;
    void update(const TimeUnit& time) override;
    void load(const rapidjson::Value& definition, Config* config) override;
    void collectSourceFrames(const TimeUnit& time, FrameRequestMap& requests) override;

    // 1 - |1 - 2x| for curve 0 (the peak), x for any other curve.
    static float curveWeight(float x, int32_t curve);
    // n values of the noise at lattice step k: six digits of pi from an index
    // made of the seed k * n + i, mapped to [-1, 1) and times amplitude.
    static void digitNoise(int32_t k, float* out, int n, float amplitude);
    // The noise at seconds * rate, linear between neighbouring lattice steps
    // (one lookup when that lands on a step).
    static void smoothNoise(float seconds, float* out, int n, float amplitude, float rate);
    // The affine that takes view pixels to picture pixels for the previous
    // side (+1) or the next side (-1) at the time.
    Affine sideTransform(const TimeUnit& time, int side, const Vec2& viewSize) const;
    Uniforms computeUniforms(const TimeUnit& time, const Vec2& viewSize) const;
    // The size the draw works at, in output pixels.
    Vec2i viewSize() const;

    static std::string vertexSource();
    // The fragment program for a layer mode (0, or tiling for any other).
    static std::string fragmentSource(int32_t layerMode);

    const Values& values() const { return mValues; }
    // The size against which the anchor and the position noise are given.
    Vec2 referenceSize() const;
    // Null until the first draw; a new one after a change of layer mode.
    GLShader* shader() const { return mShader.get(); }

private:
    static constexpr int kParameterSlots = 34;

    void bindParameters();
    const EffectParameter* param(int index) const { return mParams[static_cast<size_t>(index)]; }

    std::array<const EffectParameter*, kParameterSlots> mParams{};
    Values mValues;
    bool mProgramStale = true;
    std::unique_ptr<GLShader> mShader;
    EffectBuffer mQuad;
};

}  // namespace KYVideoEngine::Core
