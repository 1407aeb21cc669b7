#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "Render/Core/Rect.h"
#include "Render/Core/Vec2.h"
#include "Render/Core/Vec3.h"
#include "Render/Effects/BoxProjection.h"
#include "Render/Effects/EffectVertexBuffer.h"
#include "Render/GL/PolylineMesh.h"
#include "Render/Graph/RenderEffect.h"

namespace KYVideoEngine::Core {

class GLShader;

// One coordinate of a cubic Bezier curve with end values a, d and control
// values b, c at t, in polynomial form.
float cubicBezierValue(float a, float b, float c, float d, float t);

// Bends the layer's picture through a patch bounded by four cubic Bezier
// curves: the picture's corners move to four vertices and each edge becomes
// a cubic with two handles, frame by frame. The patch is sampled on a 20 by
// 20 grid; each cell is two triangles with projective texture coordinates
// of its own (solveQuadProjection), and an antialiasing band about one pixel
// wide runs along the outline, fading only the alpha. The output box is the
// box of the sampled grid.
//
// "data": {"corner": 24 numbers, or the name of a data file of such arrays,
// one per frame}: the points (x, y) top-left vertex, h0, h1, top-right
// vertex, h2, h3, bottom-right vertex, h4, h5, bottom-left vertex, h6, h7,
// in the content's own pixels. An entry of other than 24 numbers keeps its
// frame but draws nothing and leaves the bounds alone. Frame -1 takes the
// last entry. Registered as "ZU_Bezier_Warp" and "ADBE BEZMESH"; it answers
// "ZU_Bezier_Warp".
class BezierWarpEffect : public RenderEffect {
public:
    static constexpr const char* kMatchName = "ZU_Bezier_Warp";

    struct BezierWarpData {
        // Top left, top right, bottom right, bottom left; empty for an entry
        // read from an array of the wrong length.
        std::vector<Vec2> corners;
        // h0 top edge near the top-left vertex, h1 top edge near the
        // top-right one, h2 and h3 the right edge from the top, h4 and h5 the
        // bottom edge from the right, h6 and h7 the left edge from the bottom.
        std::array<Vec2, 8> tangents{};

        bool isValid() const { return corners.size() == 4; }
    };

    explicit BezierWarpEffect(RenderLayer* owner);
    // The entries only; everything else as in a new effect.
    BezierWarpEffect(const BezierWarpEffect& other);
    ~BezierWarpEffect() override;

    void draw(GLTexture input, const TimeUnit& time) override;
    void update(const TimeUnit& time) override;
    void load(const rapidjson::Value& entry, Config* config) override;
    bool isAnimated() const override;
    std::string matchName() const override;
    // Selects the frame's entry, builds its grid when it changed and makes
    // the grid's box the bounds: false (bounds kept) without entries, for an
    // invalid entry, a box equal to the input's rectangle, and a collapsed
    // or adjustment owner.
    bool expandBounds(LayerBounds& bounds, int64_t frame) override;

    // The grid, its box, the cells' vertices and the outline of the selected
    // entry, when it is valid and marked dirty.
    void buildMesh();
    // The band along the outline for a world matrix of that average scale;
    // empty when its width is not finite.
    void buildEdgeMesh(float averageScale);
    void markMeshDirty() { mMeshDirty = true; }

    static BezierWarpData dataFromArray(const rapidjson::Value& value);

    const std::vector<BezierWarpData>& dataFrames() const { return mDataFrames; }
    const Rect& meshBox() const { return mMeshBox; }
    const std::vector<float>& vertexData() const { return mVertexData; }
    const std::vector<std::vector<Vec2>>& grid() const { return mGrid; }
    const std::vector<Vec2>& borderPoints() const { return mBorderPoints; }
    const std::vector<Vec3>& borderTexCoords() const { return mBorderTexCoords; }
    const PolylineMesh& edgeMesh() const { return mEdgeMesh; }
    GLShader* shader() const { return mShader.get(); }
    // The fragment stage (the vertex stage is warpVertexShader).
    static const char* fragmentSource();

private:
    bool mMeshDirty = true;
    Rect mMeshBox;
    BoxProjection mProjection;
    std::unique_ptr<GLShader> mShader;
    EffectVertexBuffer mVertexBuffer;
    int32_t mColumns = 20;
    int32_t mRows = 20;
    const BezierWarpData* mCurrentData = nullptr;
    std::vector<BezierWarpData> mDataFrames;
    PolylineMesh mEdgeMesh;
    std::vector<float> mVertexData;
    std::vector<std::vector<Vec2>> mGrid;
    std::vector<Vec2> mBorderPoints;
    std::vector<Vec3> mBorderTexCoords;
};

}  // namespace KYVideoEngine::Core
