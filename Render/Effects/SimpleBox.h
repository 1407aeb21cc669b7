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
#include "Render/Effects/EffectDepthBuffer.h"
#include "Render/Effects/GeneralEffectBase.h"
#include "Render/Effects/SpaceWrap.h"
#include "Render/GL/GLTexture.h"

namespace KYVideoEngine::Core {

class GLShader;
class RenderCameraLayer;

// A cube whose six faces each show the source frame of a layer of the
// composition, and whose side faces fold open like the net of a cardboard
// box: the bottom face stays, the front, back, left and right faces turn
// outward about their bottom edges, and the top face turns about the top
// edge of the back face and moves with it. Each face has its own switch,
// layer and closed amount. The cube is placed by its own position, rotation
// and scale, projected through a perspective camera of its own that follows
// the composition camera's focal length, and drawn with a depth buffer (its
// storage following the output's size) and alpha blending, one draw per
// triangle so that each binds its face's picture. The edge of the cube is
// half the smaller side of the owner's base size. Registered as
// "ZU_Simple_Box".
class SimpleBox : public GeneralEffectBase {
public:
    static constexpr const char* kMatchName = "ZU_Simple_Box";
    static constexpr int kFaces = 6;

    // Face numbers.
    enum FaceNumber { Front = 0, Back = 1, Top = 2, Bottom = 3, LeftSide = 4, RightSide = 5 };

    // A vertex: position in pixels (centred, y up) and texture coordinates.
    struct PointData {
        float x, y, z, u, v;
    };

    struct FaceLayer {
        bool enabled = false;
        std::string key;
        // The referenced layer's base size.
        Vec2i size;
        GLTexture texture;
        // 0 closed, 1 flat open.
        float fold = 0.0f;
    };

    explicit SimpleBox(RenderLayer* owner);
    // A copy of the definition and of the camera; a new program, the mesh,
    // buffers and depth storage start empty.
    SimpleBox(const SimpleBox& other);
    ~SimpleBox() override;

    void draw(GLTexture input, const TimeUnit& time) override;
    void update(const TimeUnit& time) override;
    void load(const rapidjson::Value& definition, Config* config) override;
    void collectSourceFrames(const TimeUnit& time, FrameRequestMap& requests) override;

    // The 24 vertices, 36 indices and 12 face numbers for the box size and
    // the folds (no GL).
    void buildMesh();
    // Reorders the triangles farthest first (the z of mvp times their
    // centroids, not divided by w).
    void sortFaces(const Mat4& mvp);
    // The rotation of a face about its hinge at its fold (the top face's
    // includes the back face's).
    Mat4 hingeMatrix(int faceNumber) const;

    static std::string vertexSource();
    static std::string fragmentSource();

    int boxSize() const { return mBoxSize; }
    const FaceLayer& face(int number) const { return mFaceLayers[static_cast<size_t>(number)]; }
    const std::vector<PointData>& vertices() const { return mVertices; }
    const std::vector<uint32_t>& indices() const { return mIndices; }
    const std::vector<int32_t>& faceNumbers() const { return mFaceNumbers; }
    RenderCameraLayer* camera() const { return mCamera.get(); }
    const Mat4& mvp() const { return mMvp; }
    int meshBuilds() const { return mMeshBuilds; }
    // Triangles drawn by the last draw.
    int drawnTriangles() const { return mDrawnTriangles; }
    const EffectDepthBuffer& depthBuffer() const { return mDepth; }

private:
    static constexpr int kParameterSlots = 53;

    void bindParameters();
    const EffectParameter* param(int index) const { return mParams[static_cast<size_t>(index)]; }
    void clearMesh();
    void prepareBuffers();
    void preparePictures(GLTexture input, const TimeUnit& time);
    Vec2i viewSize() const;

    std::array<const EffectParameter*, kParameterSlots> mParams{};
    std::array<FaceLayer, kFaces> mFaceLayers;
    // As read (percent divided); a face without the parameter stays closed.
    std::array<float, kFaces> mClosed{1, 1, 1, 1, 1, 1};
    Vec2 mUvOffset;
    Vec2 mUvScale{1.0f, 1.0f};
    Vec3 mPosition;
    Vec3 mRotation;
    Vec3 mScale{1.0f, 1.0f, 1.0f};
    int mBoxSize = 0;

    std::unique_ptr<GLShader> mShader;
    std::unique_ptr<RenderCameraLayer> mCamera;
    EffectDepthBuffer mDepth;
    EffectBuffer mVertexBuffer;
    EffectBuffer mIndexBuffer;
    std::vector<PointData> mVertices;
    std::vector<uint32_t> mIndices;
    std::vector<int32_t> mFaceNumbers;
    std::vector<DepthTriangle> mSortScratch;
    Mat4 mModel;
    Mat4 mMvp;
    int mMeshBuilds = 0;
    int mDrawnTriangles = 0;
};

}  // namespace KYVideoEngine::Core
