#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Render/Core/Mat4.h"
#include "Render/Core/Vec2.h"
#include "Render/Core/Vec2i.h"
#include "Render/Core/Vec3.h"
#include "Render/Effects/EffectBuffer.h"
#include "Render/Effects/GeneralEffectBase.h"
#include "Render/Effects/SpaceWrap.h"

namespace KYVideoEngine::Core {

class GLShader;
class RenderCameraLayer;

// Wraps the source frame of a layer of the composition (parameter 1) around
// a cylinder or cone segment in 3D: a grid of rows along the y axis and
// segments around it, placed by its own position, rotation and scale and
// projected through a perspective camera of its own that takes its focal
// length from the composition's camera. The faces are drawn back to front
// with alpha blending (no depth buffer); the texture can be offset and
// scaled and repeats across the surface. The effect works at the layer's
// base size, undoing the enlargements of earlier effects. Registered as
// "ZU_Simple_Cylinder".
class SimpleCylinder : public GeneralEffectBase {
public:
    static constexpr const char* kMatchName = "ZU_Simple_Cylinder";
    // Rows and segments are held to this; negative counts are refused.
    static constexpr int32_t kMaxGrid = 1024;

    // A vertex: position in pixels (centred, y up) and texture coordinates.
    struct PointData {
        float x, y, z, u, v;
    };
    // The values in force, read from the parameters by update.
    struct Values {
        std::string layerKey;
        float radiusTop = 0.0f;
        float radiusBottom = 0.0f;
        int32_t segments = 0;
        int32_t rows = 0;
        // Radians.
        double startAngle = 0.0;
        double angleSpan = 0.0;
        Vec2 uvOffset;
        Vec2 uvScale{1.0f, 1.0f};
        Vec3 position;
        // Degrees, applied in the order x, y, z.
        Vec3 rotation;
        Vec3 scale{1.0f, 1.0f, 1.0f};
    };

    explicit SimpleCylinder(RenderLayer* owner);
    // A copy of the definition and of the camera; a new program, the mesh
    // and buffers start empty.
    SimpleCylinder(const SimpleCylinder& other);
    ~SimpleCylinder() override;

    void draw(GLTexture input, const TimeUnit& time) override;
    void update(const TimeUnit& time) override;
    void load(const rapidjson::Value& definition, Config* config) override;
    // False for a collapsed or adjustment owner; otherwise the bounds go
    // back to the base size (true).
    bool expandBounds(LayerBounds& bounds, int64_t frame) override;
    void collectSourceFrames(const TimeUnit& time, FrameRequestMap& requests) override;

    // The grid for the values and the height of the referenced layer (no GL).
    void buildMesh();
    // Reorders the triangles farthest first under the matrix.
    void sortFaces(const Mat4& mvp);
    // Model, view and projection for a view of the size (and the composition
    // camera's focal length); sets the own camera up.
    Mat4 computeMvp(const Vec2i& viewSize);
    // The size the draw works at, in unscaled pixels.
    Vec2i viewSize() const;

    static std::string vertexSource();
    static std::string fragmentSource();

    const Values& values() const { return mValues; }
    const std::vector<PointData>& vertices() const { return mVertices; }
    const std::vector<uint32_t>& indices() const { return mIndices; }
    // The size of the referenced layer the mesh is built for.
    Vec2i meshSize() const { return mMeshSize; }
    void setMeshSize(const Vec2i& size);
    RenderCameraLayer* camera() const { return mCamera.get(); }
    const Mat4& mvp() const { return mMvp; }
    // How often the mesh was built.
    int meshBuilds() const { return mMeshBuilds; }

private:
    static constexpr int kParameterSlots = 28;

    void bindParameters();
    const EffectParameter* param(int index) const { return mParams[static_cast<size_t>(index)]; }
    void clearMesh();
    void prepareBuffers();

    std::array<const EffectParameter*, kParameterSlots> mParams{};
    Values mValues;
    std::unique_ptr<GLShader> mShader;
    std::unique_ptr<RenderCameraLayer> mCamera;
    EffectBuffer mVertexBuffer;
    EffectBuffer mIndexBuffer;
    std::vector<uint32_t> mIndices;
    std::vector<PointData> mVertices;
    std::vector<DepthTriangle> mFaces;
    Mat4 mModel;
    Mat4 mMvp;
    Vec2i mMeshSize;
    int mMeshBuilds = 0;
};

}  // namespace KYVideoEngine::Core
