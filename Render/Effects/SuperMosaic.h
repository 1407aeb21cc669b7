#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Render/Core/Vec2.h"
#include "Render/Core/Vec4.h"
#include "Render/Effects/EffectQuad.h"
#include "Render/Effects/FrameTrack.h"
#include "Render/Effects/MosaicRenderParam.h"
#include "Render/Effects/StepTrack.h"
#include "Render/Graph/RenderEffect.h"

namespace KYVideoEngine::Core {

class GLShader;
struct LayerBounds;
class RenderSettings;

// The picture as a mosaic of flat blocks, square or triangular, each of the
// picture's colour at its centre. A random share of the largest cells may
// take bigger blocks, blocks can dissolve at random, and a transition makes
// them vanish behind a straight front (in a direction), from the centre out
// or from the edges in, optionally with a random feather along the front.
// Where a block has vanished the picture shows through, or transparency.
// Registered as "ZU_Super_Mosaic".
//
// "data": an inline array by position, [shape type, size, ratio, size
// random %, size level, size seed, dissolve %, dissolve seed, transition
// type, transition progress %, feather, direction, use alpha] (the shape
// type only when all 13 are there; 12 keep the use-alpha switch; shorter
// arrays, or entries of the wrong kind, load nothing); or a data file of
// named tracks: "shape_type", "transition_type" and "use_alpha" switch at
// frames ({"value": [{"index": frame, "value": n}, ...]}), the others are
// per-frame runs ({"index": start, "value": [...]}). Sizes and ratios of 0
// or less are refused (the value in force stays).
//
// The program is composed from text pieces for the key (shape, transition,
// feather) and cached per key, so switching back and forth never composes
// a program twice.
class SuperMosaic : public RenderEffect {
public:
    static constexpr const char* kMatchName = "ZU_Super_Mosaic";

    // The values in force at the current frame.
    struct Params {
        int32_t mShapeType = 1;
        int32_t mTransitionType = 1;
        int32_t mUseAlpha = 1;
        // Block height in layer pixels; width = height x ratio.
        int32_t mSize = 10;
        float mRatio = 1.0f;
        // 0..1: share of the largest cells that may take bigger blocks.
        float mSizeRandom = 0.0f;
        // Doublings from the normal block to the largest.
        int32_t mSizeLevel = 1;
        int32_t mSizeRandomSeed = 0;
        // 0..1: share of blocks dissolved at random.
        float mDissolve = 0.0f;
        int32_t mDissolveRandomSeed = 0;
        // 0..1.
        float mTransitionProgress = 0.0f;
        // Layer pixels; 1 or more feathers the transition front.
        int32_t mFeather = 0;
        // Degrees.
        float mDirection = 0.0f;
    };

    // What a draw sends, worked out from the values, the layer's bounds and
    // the render settings (null: full scale).
    struct Uniforms {
        float fadePercent = 0.0f;
        float sizeRandomSeed = 0.0f;
        float dissolveRandomSeed = 0.0f;
        float dissolveTransitionPercent = 0.0f;
        float linearTransitionAngle = 0.0f;
        // False (neither point sent) for an angle that is not a number.
        bool hasLinearPoints = false;
        Vec2 linearTransitionStartPoint;
        Vec4 linearTransitionCorner;
        float maxSideLength = 0.0f;
        float sizeLevel = 0.0f;
        float sizeRandomLimit = 0.0f;
        float dissolveFeather = 0.0f;
        float useAlpha = 0.0f;
        Vec2 normalBlockSize;
        Vec2 maxBlockSize;
        Vec2 texSize;
    };

    explicit SuperMosaic(RenderLayer* owner);
    // Values and tracks; the copy composes its own programs.
    SuperMosaic(const SuperMosaic& other);
    ~SuperMosaic() override;

    void draw(GLTexture input, const TimeUnit& time) override;
    void update(const TimeUnit& time) override;
    void load(const rapidjson::Value& entry, Config* config) override;
    bool isAnimated() const override;
    std::string matchName() const override;

    const Params& params() const { return mParams; }
    const MosaicRenderParam& renderParam() const { return mRenderParam; }
    // The programs composed so far, one per key.
    size_t programCount() const { return mProgramCache.size(); }

    static Uniforms uniformsFor(const Params& params, const LayerBounds& bounds,
                                const RenderSettings* settings);
    // The corner where the linear front starts and two opposite corners of
    // the picture, for an angle in degrees (reduced to 0..360); false for an
    // angle that is not a number.
    static bool linearTransitionPoints(float degrees, const Vec2& size, Vec2& start, Vec4& corner);

    // The program text for a key.
    static std::string vertexSource();
    static std::string composeFragment(const MosaicRenderParam& key);
    // A new program of that text, "position" at location 0 and "input_uv"
    // at 1; the caller owns it.
    static std::unique_ptr<GLShader> composeProgram(const MosaicRenderParam& key);

private:
    // The text pieces, in the order the fragment text holds them.
    static void appendTransitionFunctions(std::string& text, const MosaicRenderParam& key);
    static void appendDissolveFunction(std::string& text, const MosaicRenderParam& key);
    static void appendMosaicColorFunction(std::string& text, const MosaicRenderParam& key);
    static void appendSquareGridFunctions(std::string& text, const MosaicRenderParam& key);
    static void appendTriangleGridFunctions(std::string& text, const MosaicRenderParam& key);
    static void appendMainFunction(std::string& text, const MosaicRenderParam& key);

    void loadInline(const rapidjson::Value& values);
    void loadTracks(const rapidjson::Value& tracks);
    GLShader& programFor(const MosaicRenderParam& key);
    void setUniforms(GLShader& shader, const Uniforms& u);
    void updateRenderParam();

    bool mTracksLoaded = false;
    StepTrack mShapeTypeTrack;
    StepTrack mTransitionTypeTrack;
    StepTrack mUseAlphaTrack;
    // Whole-number tracks hold their values as floats and are truncated.
    FrameTrack mSizeTrack;
    FrameTrack mRatioTrack;
    FrameTrack mSizeRandomTrack;
    FrameTrack mSizeLevelTrack;
    FrameTrack mSizeRandomSeedTrack;
    FrameTrack mDissolveTrack;
    FrameTrack mDissolveRandomSeedTrack;
    FrameTrack mTransitionProgressTrack;
    FrameTrack mFeatherTrack;
    FrameTrack mDirectionTrack;
    Params mParams;
    std::vector<std::pair<MosaicRenderParam, std::unique_ptr<GLShader>>> mProgramCache;
    MosaicRenderParam mRenderParam;
    EffectQuad mQuadBuffer;
};

}  // namespace KYVideoEngine::Core
