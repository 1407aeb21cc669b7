#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Render/Core/Vec2.h"
#include "Render/Effects/BoxProjection.h"
#include "Render/Effects/CornerPinQuad.h"
#include "Render/Effects/EffectVertexBuffer.h"
#include "Render/Graph/RenderEffect.h"

namespace KYVideoEngine::Core {

class GLShader;

// Pins the four corners of the layer's own content to four points, frame by
// frame: projectively when the shape is convex (a rectangle pinned to a
// trapezoid looks like a plane seen at an angle), each triangle affinely
// otherwise, with a band about one output pixel wide along the outline
// whose colour and alpha fade outwards. The output box is the box of the
// four corners.
//
// "data": [upper left x, y, upper right x, y, lower left x, y, lower right
// x, y] in the content's own pixels (origin at its top-left corner, y
// down), inline, or the name of a data file holding one such set per
// frame; sets of other than 8 numbers are skipped. Frame -1 takes the first
// set, a frame past the end the last. Registered as "ZU_Corner_Pin",
// "ADBE Corner Pin" and "CC Power Pin"; it answers "ZU_Corner_Pin".
class CornerPinEffect : public RenderEffect {
public:
    static constexpr const char* kMatchName = "ZU_Corner_Pin";
    // Stored in this order, whatever the data's order.
    enum Corner { LowerLeft, LowerRight, UpperRight, UpperLeft };

    explicit CornerPinEffect(RenderLayer* owner);
    // The corner sets only; everything else starts anew, with a new program.
    CornerPinEffect(const CornerPinEffect& other);
    ~CornerPinEffect() override;

    void draw(GLTexture input, const TimeUnit& time) override;
    // Drops the vertex buffer, the quad and the selected set (the program
    // stays); the next frame builds them again.
    void release() override;
    // Selects the frame's set and sets the bounds, then sizes the output.
    void update(const TimeUnit& time) override;
    void load(const rapidjson::Value& entry, Config* config) override;
    bool isAnimated() const override;
    std::string matchName() const override;
    // Selects the set of the frame, builds the quad from it and the texture
    // coordinates of the content inside the input, and makes the box of the
    // corners the bounds: false (bounds kept) without sets, for corners on
    // the input's own rectangle, and for a collapsed or adjustment owner.
    bool expandBounds(LayerBounds& bounds, int64_t frame) override;

    // The 14 vertices of six floats for the quad as it stands: the inner
    // points of the upper right, lower right, upper left and lower left
    // corners, then the band strip. A band that can't be built (a world
    // scale of 0 or one so large the band has no width) leaves the four
    // corners themselves and no band.
    void buildVertexData(float averageScale);

    const std::vector<std::vector<Vec2>>& cornerFrames() const { return mCornerFrames; }
    const CornerPinQuad* quad() const { return mQuad.get(); }
    const std::vector<float>& vertexData() const { return mVertexData; }
    bool meshDirty() const { return mMeshDirty; }
    GLShader* shader() const { return mShader.get(); }
    // The fragment stage (the vertex stage is warpVertexShader).
    static const char* fragmentSource();
    uint32_t vertexBuffer() const { return mVertexBuffer.buffer(); }

private:
    bool mMeshDirty = true;
    std::vector<float> mVertexData;
    BoxProjection mProjection;
    std::unique_ptr<GLShader> mShader;
    EffectVertexBuffer mVertexBuffer;
    const std::vector<Vec2>* mCurrentCorners = nullptr;
    std::vector<std::vector<Vec2>> mCornerFrames;
    std::unique_ptr<CornerPinQuad> mQuad;
};

}  // namespace KYVideoEngine::Core
