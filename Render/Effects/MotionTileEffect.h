#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "Render/Core/Vec2.h"
#include "Render/Effects/EffectQuad.h"
#include "Render/Graph/RenderEffect.h"

namespace KYVideoEngine::Core {

class GLShader;
struct LayerBounds;

// Repeats the layer's picture as tiles over an output box that the output
// factors make larger (or smaller) than the input, kept centred on the
// content: tile (0, 0) is centred on the tile centre, every tile shows the
// whole input scaled to the tile size, alternate rows (or columns) can be
// shifted by a phase (360 degrees = one tile), and neighbouring tiles can be
// mirrored so that their edges meet. All of it per pixel, in one pass.
//
// "data": [centre x, y (content pixels), tile width, tile height, output
// width, output height (percent of the input), mirror edges (integer),
// phase (degrees), horizontal phase shift (integer)], inline, or the name of
// a data file of such sets, one per frame; a set of fewer than 9 numbers, or
// whose switches are not integers, is skipped. A negative frame, or one past
// the end, takes the last set. Without data the tile and output fractions
// are 1. Registered as "ADBE Tile".
class MotionTileEffect : public RenderEffect {
public:
    static constexpr const char* kMatchName = "ADBE Tile";

    struct DataPack {
        // Relative to the top-left corner of the layer's own content.
        Vec2 tileCenter{0.0f, 0.0f};
        // Fractions of the input's width and height.
        float tileWidth = 1.0f;
        float tileHeight = 1.0f;
        float outputWidth = 1.0f;
        float outputHeight = 1.0f;
        bool mirrorEdges = false;
        float phase = 0.0f;
        // True: alternate rows shift horizontally; false: alternate columns
        // shift vertically.
        bool horizontalPhaseShift = false;
    };

    // The uniforms of one draw, in scaled pixels of the output.
    struct Uniforms {
        Vec2 origin;
        Vec2 sourceSize;
        Vec2 center;
        Vec2 viewPort;
        Vec2 tileSize;
        // A point of the content (y down) to a pixel of the input texture,
        // as (a, c, tx, b, d, ty).
        std::array<float, 6> affine{};
        float offsetPhase = 0.0f;
        float direction = 0.0f;
        float isMirror = 0.0f;
    };

    explicit MotionTileEffect(RenderLayer* owner);
    // The sets and the current values; no buffer, a new program.
    MotionTileEffect(const MotionTileEffect& other);
    ~MotionTileEffect() override;

    void draw(GLTexture input, const TimeUnit& time) override;
    void update(const TimeUnit& time) override;
    void load(const rapidjson::Value& entry, Config* config) override;
    bool isAnimated() const override;
    std::string matchName() const override;
    // Takes the frame's set and scales the box by the output factors about
    // the content: false (bounds kept) for a collapsed or adjustment owner
    // and when the size stays.
    bool expandBounds(LayerBounds& bounds, int64_t frame) override;

    // The uniforms for the current values and these bounds at the preview
    // scale; tile fractions of 0 are held at 1e-5.
    Uniforms uniforms(const LayerBounds& bounds) const;

    const DataPack& current() const { return mCurrent; }
    const std::vector<DataPack>& dataFrames() const { return mDataFrames; }
    static const char* fragmentSource();
    static const char* vertexSource();
    GLShader* shader() const { return mShader.get(); }

private:
    std::unique_ptr<GLShader> mShader;
    EffectQuad mQuadBuffer;
    std::vector<DataPack> mDataFrames;
    DataPack mCurrent;
};

}  // namespace KYVideoEngine::Core
