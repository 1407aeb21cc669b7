#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Render/Core/Color.h"
#include "Render/Core/Vec2.h"
#include "Render/Core/Vec2i.h"
#include "Render/Core/Vec4.h"
#include "Render/Effects/EffectBuffer.h"
#include "Render/Effects/GeneralEffectBase.h"

namespace KYVideoEngine::Core {

class GLShader;

// Replaces the layer's picture with a grid of cells, each showing one
// content: a coloured shape (disc, ring, heart, cross, triangle, square,
// hexagon, octagon, offset cross, chevron) or the source frame of another
// layer of the composition. Cells can be spaced by gaps, staggered by rows
// or columns, mirrored on odd rows or columns and drawn in either order. A
// transition gives every cell an affect value, from a linear wipe across
// the view or from a random dissolve, which moves, turns, scales and fades
// the cell's content, each amount varied per cell by a seeded hash of the
// cell index. The fragment program is assembled from four pieces chosen by
// the content kind, the fit mode, the affect mode and the clip flag; the
// cells are rebuilt into a vertex buffer every draw. Registered as
// "ZU_Super_Pattern".
class SuperPattern : public GeneralEffectBase {
public:
    static constexpr const char* kMatchName = "ZU_Super_Pattern";
    // Columns and rows are held to this (and to the view in pixels).
    static constexpr int32_t kMaxCells = 1024;

    // One cell: six vertices (two triangles) of x, y (view pixels, y down),
    // column, row, origin x, origin y.
    using RectData = std::array<float, 36>;

    // The values in force, read from the parameters by update. A parameter
    // the definition lacks keeps the value here, chosen to draw the plain
    // pattern of one white disc.
    struct Values {
        int32_t columns = 1;
        int32_t rows = 1;
        int32_t contentKind = 1;
        Color contentColor;
        std::string contentLayerKey;
        int32_t fitMode = 1;
        // As read; the flag in force is clipToCell.
        bool clipRead = true;
        bool clipToCell = true;
        int32_t mirrorMode = 1;
        // 1 the linear wipe, any other value the random dissolve.
        int32_t affectMode = 0;
        float wipeAngle = 0.0f;
        float transition = 0.0f;
        float feather = 0.0f;
        int32_t affectSeed = 0;
        float offsetX = 0.0f;
        float offsetY = 0.0f;
        float offsetRandom = 0.0f;
        bool offsetReversal = false;
        int32_t offsetSeed = 0;
        float rotation = 0.0f;
        float rotationRandom = 0.0f;
        int32_t rotationSeed = 0;
        float scale = 0.0f;
        float scaleRandom = 0.0f;
        int32_t scaleSeed = 0;
        float opacity = 0.0f;
        float opacityRandom = 0.0f;
        int32_t opacitySeed = 0;
        int32_t staggerDirection = 1;
        float staggerAmount = 0.0f;
        int32_t columnOrder = 0;
        int32_t rowOrder = 0;
        float gapX = 0.0f;
        float gapY = 0.0f;
    };

    // What one draw hands the program (besides the content texture).
    struct Uniforms {
        Vec2 viewPort;
        Color contentColor;
        Vec2 textureSize;
        float edgeSize = 0.0f;
        Vec2 shapeSize;
        Vec2 gridSpace;
        Vec2 mirror;
        float dissolveTransitionPercent = 0.0f;
        float dissolveFeather = 0.0f;
        float linearTransitionAngle = 0.0f;
        Vec2 linearTransitionStartPoint;
        Vec4 linearTransitionCorner;
        float affectRandomSeed = 0.0f;
        Vec2 offsetTrans;
        float offsetRandom = 0.0f;
        float offsetDirection = 1.0f;
        float offsetRandomSeed = 0.0f;
        float opacity = 0.0f;
        float opacityRandom = 0.0f;
        float opacityRandomSeed = 0.0f;
        float scale = 0.0f;
        float scaleRandom = 0.0f;
        float scaleRandomSeed = 0.0f;
        float rotation = 0.0f;
        float rotationRandom = 0.0f;
        float rotationRandomSeed = 0.0f;
    };

    explicit SuperPattern(RenderLayer* owner);
    // The definition is copied; values, cells and GL objects start afresh.
    SuperPattern(const SuperPattern& other);
    ~SuperPattern() override;

    void draw(GLTexture input, const TimeUnit& time) override;
    void update(const TimeUnit& time) override;
    void load(const rapidjson::Value& definition, Config* config) override;
    void collectSourceFrames(const TimeUnit& time, FrameRequestMap& requests) override;

    // The columns and rows drawn on a view: the kept counts held to its
    // pixels (0 for an empty view).
    Vec2i cellCounts(const Vec2i& viewport) const;
    // Fills the cell list for the view (no GL).
    void buildRects(const Vec2i& viewport);
    // The uniforms for the view and a content texture of the size.
    Uniforms computeUniforms(const Vec2i& viewport, const Vec2& textureSize) const;
    // Whether the content kind and fit mode name pieces of the program.
    bool hasKnownPieces() const;

    static std::string vertexSource();
    // The assembled fragment program; kinds and modes must be known ones.
    static std::string fragmentSource(int32_t contentKind, int32_t fitMode, int32_t affectMode,
                                      bool clipToCell);
    // The wipe angle reduced into [0, 360).
    static float reducedAngle(float degrees);

    const Values& values() const { return mValues; }
    const std::vector<RectData>& rects() const { return mRects; }
    bool programStale() const { return mProgramStale; }
    GLShader* shader() const { return mShader.get(); }

private:
    static constexpr int kParameterSlots = 47;

    void bindParameters();
    const EffectParameter* param(int index) const { return mParams[static_cast<size_t>(index)]; }
    void addRect(float column, float row, float width, float height, const Vec2& stagger, const Vec2& wrap);
    void buildProgram();
    void drawInputUnchanged(GLTexture input);

    std::array<const EffectParameter*, kParameterSlots> mParams{};
    Values mValues;
    std::vector<RectData> mRects;
    bool mProgramStale = true;
    bool mUnknownPiecesReported = false;
    std::unique_ptr<GLShader> mShader;
    std::unique_ptr<GLShader> mCopyShader;
    EffectBuffer mCells;
    EffectBuffer mQuad;
};

}  // namespace KYVideoEngine::Core
