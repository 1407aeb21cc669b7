/*
 * Draws a box whose six faces show pictures of referenced layers and whose walls and lid can fold
 * open about their edges. update() reads the parameters and empties the mesh when the box size or
 * the fold of a shown face changes; an empty mesh is the signal for prepareBuffers() to build it
 * again. draw() fetches the face pictures, works out the matrices, sorts the triangles by depth
 * and draws them one at a time, each with its face's texture. The matrix has to be ready before
 * the buffers, since the sort depends on it.
 */
#include "Render/Effects/SimpleBox.h"

#include <algorithm>
#include <cmath>

#include "Render/Core/EulerAngles.h"
#include "Render/Core/MathUtils.h"
#include "Render/Core/Quaternion.h"
#include "Render/Core/TimeUnit.h"
#include "Render/Effects/ReferencedLayer.h"
#include "Render/GL/GLFrameBufferManager.h"
#include "Render/GL/GLRenderDestination.h"
#include "Render/GL/GLShader.h"
#include "Render/GL/OpenGLSuite.h"
#include "Render/Graph/RenderCameraLayer.h"
#include "Render/Graph/RenderComp.h"
#include "Render/Graph/RenderEffectRegistrar.h"

namespace KYVideoEngine::Core {
namespace {

const RenderEffectRegistrar<SimpleBox> registrar(SimpleBox::kMatchName);

// Face i has its switch at 3 + 5i, its layer key at 4 + 5i and its closing percentage at 5 + 5i;
// for face 2 these are 13, 14 and 15.
constexpr int kFirstFaceParameter = 3;
constexpr int kFaceStride = 5;
// 34 to 37 are the texture offset and scale, 40 to 42 the position, 45 to 47 the rotation and 50
// to 52 the scale.
constexpr int kOtherParameters[] = {34, 35, 36, 37, 40, 41, 42, 45, 46, 47, 50, 51, 52};

// Faces in mesh order.
constexpr int kMeshOrder[] = {SimpleBox::LeftSide, SimpleBox::RightSide, SimpleBox::Front,
                              SimpleBox::Back,     SimpleBox::Top,       SimpleBox::Bottom};

// Entry k belongs to corner k of every face in buildMesh(), so reordering a face's corners there
// turns or mirrors its picture.
constexpr float kTexCoords[4][2] = {{0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}};

// T(p) * R * T(-p): the rotation about an axis through the hinge point.
Mat4 hinge(const Vec3& point, float x, float y, float z) {
    Quaternion rotation;
    // Callers pass one angle that can differ from zero, so the Euler order makes no difference to
    // the result.
    rotation.setFromEuler(EulerAngles(x, y, z, EulerAngles::kXYZ));
    Mat4 m;
    // Anchor and position are the same point, which is what keeps the hinge edge in place while
    // the rest turns.
    m.composeWithAnchor(point, point, rotation, Vec3(1.0f, 1.0f, 1.0f));
    return m;
}

}  // namespace

SimpleBox::SimpleBox(RenderLayer* owner)
    : GeneralEffectBase(owner),
      mShader(makeSpaceShader(vertexSource(), fragmentSource())),
      mCamera(makeOwnCamera(owner)) {}

// The copy gets a shader and a camera of its own, and its parameters are bound anew. Mesh and
// buffers are not taken over, so it builds them when it first draws.
SimpleBox::SimpleBox(const SimpleBox& other)
    : GeneralEffectBase(other),
      mShader(makeSpaceShader(vertexSource(), fragmentSource())),
      mCamera(std::make_unique<RenderCameraLayer>(*other.mCamera)) {
    bindParameters();
}

SimpleBox::~SimpleBox() = default;

std::string SimpleBox::vertexSource() {
    return "attribute vec3 position;\n"
           "attribute vec2 input_uv;\n"
           "uniform mat4 mvp;\n"
           "varying vec2 uv;\n"
           "void main() {\n"
           "    uv = input_uv;\n"
           "    gl_Position = mvp * vec4(position, 1.0);\n"
           "}\n";
}

// fract() repeats the picture: uv 0.75 at scale 2 is 1.5 and samples at 0.5. A flip of -1 turns y
// into 1 - y, and a flip of 1 leaves it as it is.
std::string SimpleBox::fragmentSource() {
    return "varying vec2 uv;\n"
           "uniform sampler2D videoTexture;\n"
           "uniform vec2 uvScale;\n"
           "uniform vec2 uvOffset;\n"
           "uniform lowp float flip;\n"
           "void main() {\n"
           "    vec2 uv2 = uv * uvScale + uvOffset;\n"
           "    gl_FragColor = texture2D(videoTexture, vec2(fract(uv2.x), fract(uv2.y * sign(flip) + "
           "step(flip, 0.0))));\n"
           "}\n";
}

void SimpleBox::load(const rapidjson::Value& definition, Config* config) {
    GeneralEffectBase::load(definition, config);
    bindParameters();
}

void SimpleBox::bindParameters() {
    // Numbers that are not bound below stay null.
    mParams.fill(nullptr);
    for (int i = 0; i < kFaces; ++i) {
        for (int k = 0; k < 3; ++k) {
            const int index = kFaceStride * i + kFirstFaceParameter + k;
            mParams[static_cast<size_t>(index)] = parameter(index);
        }
    }
    for (int index : kOtherParameters) mParams[static_cast<size_t>(index)] = parameter(index);
}

// All three lists go together: the indices refer to the vertices, and the face numbers run
// parallel to the triangles.
void SimpleBox::clearMesh() {
    mVertices.clear();
    mIndices.clear();
    mFaceNumbers.clear();
}

void SimpleBox::update(const TimeUnit& time) {
    const int64_t f = time.frame();
    if (owner()) {
        const Vec2i base = owner()->bounds().mBaseSize;
        // Half the shorter side, with the fraction dropped: 1920 x 1080 gives 540, and a shorter
        // side of 75 gives 37.
        const auto size = static_cast<int>(static_cast<double>(std::min(base.x(), base.y())) * 0.5);
        if (size != mBoxSize) {
            mBoxSize = size;
            clearMesh();
        }
    }
    bool foldChanged = false;
    for (int i = 0; i < kFaces; ++i) {
        FaceLayer& face = mFaceLayers[static_cast<size_t>(i)];
        const int first = kFaceStride * i + kFirstFaceParameter;
        updateBool(param(first), f, face.enabled);
        updateString(param(first + 1), f, face.key);
        float& closed = mClosed[static_cast<size_t>(i)];
        updateFloat(param(first + 2), f, closed, true);
        // The parameter says how far the face is closed and the mesh wants how far it is open: 25
        // percent closed is a fold of 0.75, or 67.5 degrees.
        const auto fold = static_cast<float>(1.0 - static_cast<double>(closed));
        // Compared with the last accepted fold, not the last frame's, so tiny steps add up until
        // they pass the threshold.
        if (std::fabs(fold - face.fold) > 1e-6f) {
            face.fold = fold;
            if (face.enabled && !face.key.empty()) foldChanged = true;
        }
    }
    if (foldChanged) clearMesh();
    // Starting from the stored values keeps a component whose parameter is missing.
    float x = mUvOffset.x(), y = mUvOffset.y();
    updateFloat(param(34), f, x, true);
    updateFloat(param(35), f, y, true);
    mUvOffset.set(x, y);
    x = mUvScale.x(), y = mUvScale.y();
    updateFloat(param(36), f, x, true);
    updateFloat(param(37), f, y, true);
    mUvScale.set(x, y);
    readVec3(param(40), param(41), param(42), f, mPosition, false);
    readVec3(param(45), param(46), param(47), f, mRotation, false);
    readVec3(param(50), param(51), param(52), f, mScale, true);
    RenderEffect::update(time);
}

void SimpleBox::collectSourceFrames(const TimeUnit& time, FrameRequestMap& requests) {
    for (int i = 0; i < kFaces; ++i) {
        const int first = kFaceStride * i + kFirstFaceParameter;
        // Reads into locals, so asking for the frames of another time leaves the state set by
        // update() alone. A missing switch counts as off here.
        bool enabled = false;
        updateBool(param(first), time.frame(), enabled);
        if (!enabled) continue;
        std::string key;
        updateString(param(first + 1), time.frame(), key);
        RenderLayer* layer = layerByName(key, time);
        // A face that names the owner itself asks for no frames.
        if (!layer || !owner() || owner()->hasUuid(key)) continue;
        ReferencedLayer::collectSourceFrames(layer, owner(), time, requests);
    }
}

// ---- mesh ----

Mat4 SimpleBox::hingeMatrix(int number) const {
    // The bottom is the fixed base. At fold 1 the side walls, front and back lie flat outwards:
    // with a box size of 200, the left wall's upper edge goes from (-100, 100) to (-300, -100) in
    // x and y. Opposite walls need opposite signs to fall away from each other.
    const float h = static_cast<float>(mBoxSize) * 0.5f;
    const auto quarter = [this](int face) { return mFaceLayers[static_cast<size_t>(face)].fold * halfPi(); };
    switch (number) {
        case LeftSide:
            return hinge(Vec3(-h, -h, 0.0f), 0.0f, 0.0f, quarter(LeftSide));
        case RightSide:
            return hinge(Vec3(h, -h, 0.0f), 0.0f, 0.0f, -quarter(RightSide));
        case Front:
            return hinge(Vec3(0.0f, -h, h), quarter(Front), 0.0f, 0.0f);
        case Back:
            return hinge(Vec3(0.0f, -h, -h), -quarter(Back), 0.0f, 0.0f);
        case Top:
            // The lid hangs on the back wall. The right-hand factor acts first, turning the lid
            // about their shared edge in the closed position, and then the back's own hinge
            // carries both.
            return hingeMatrix(Back) * hinge(Vec3(0.0f, h, -h), -quarter(Top), 0.0f, 0.0f);
        default:
            return Mat4(true);
    }
}

void SimpleBox::buildMesh() {
    ++mMeshBuilds;
    clearMesh();
    mIndices.reserve(36);
    mVertices.reserve(24);
    mFaceNumbers.reserve(12);
    const float h = static_cast<float>(mBoxSize) * 0.5f;
    // Rows are picked by face number, not by mesh order, so they must stay in step with the face
    // constants.
    const Vec3 corners[kFaces][4] = {
        // Front, back, top, bottom, left, right (by face number).
        {{-h, h, h}, {h, h, h}, {h, -h, h}, {-h, -h, h}},
        {{-h, h, -h}, {h, h, -h}, {h, -h, -h}, {-h, -h, -h}},
        {{-h, h, -h}, {h, h, -h}, {h, h, h}, {-h, h, h}},
        {{-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}},
        {{-h, h, -h}, {-h, h, h}, {-h, -h, h}, {-h, -h, -h}},
        {{h, h, -h}, {h, h, h}, {h, -h, h}, {h, -h, -h}},
    };
    for (int number : kMeshOrder) {
        const Mat4 m = hingeMatrix(number);
        for (int k = 0; k < 4; ++k) {
            const Vec3 p = m.transformPoint(corners[number][k]);
            mVertices.push_back(PointData{p.x(), p.y(), p.z(), kTexCoords[k][0], kTexCoords[k][1]});
        }
        const auto n = static_cast<uint32_t>(mVertices.size());
        // Two triangles share the diagonal of the four corners just added; for the first face n is
        // 4 and the indices are 0, 1, 2, 2, 3, 0.
        for (uint32_t index : {n - 4, n - 3, n - 2, n - 2, n - 1, n - 4}) mIndices.push_back(index);
        // Once for each triangle, because sorting may part the two halves of a face and each must
        // still find its texture.
        mFaceNumbers.push_back(number);
        mFaceNumbers.push_back(number);
    }
}

void SimpleBox::sortFaces(const Mat4& mvp) {
    sortTrianglesFarthestFirst(mvp, mVertices, mIndices, &mFaceNumbers, false, mSortScratch);
}

void SimpleBox::prepareBuffers() {
    if (mVertices.empty() || mIndices.empty()) buildMesh();
    // The order depends on the matrix, so sorting and uploading happen for every draw even when
    // the mesh is kept.
    sortFaces(mMvp);
    mVertexBuffer.upload(GL_ARRAY_BUFFER, mVertices.data(), mVertices.size() * sizeof(PointData),
                         GL_STATIC_DRAW);
    mIndexBuffer.upload(GL_ELEMENT_ARRAY_BUFFER, mIndices.data(), mIndices.size() * sizeof(uint32_t),
                        GL_STATIC_DRAW);
}

// ---- drawing ----

Vec2i SimpleBox::viewSize() const {
    if (hasOwnSize()) return Vec2i(width(false), height(false));
    if (!owner()) return Vec2i();
    Vec2i size = owner()->bounds().mSize;
    if (size.isZero()) size.set(owner()->width(false), owner()->height(false));
    return size;
}

void SimpleBox::preparePictures(GLTexture input, const TimeUnit& time) {
    for (FaceLayer& face : mFaceLayers) {
        if (!face.enabled || face.key.empty()) continue;
        // Set before the lookup, so a face whose layer is not found shows the blank texture
        // instead of the picture from an earlier draw.
        face.texture = ReferencedLayer::blankTexture(owner());
        RenderLayer* layer = hasOwnSize() ? nullptr : layerByName(face.key, time);
        if (!layer) continue;
        face.texture = ReferencedLayer::sourcePicture(layer, owner(), input, time);
        // The size is left alone when the face shows the owner and the owner is an adjustment
        // layer.
        if (layer != owner() || !layer->isAdjustment()) face.size = layer->bounds().mBaseSize;
    }
}

void SimpleBox::draw(GLTexture input, const TimeUnit& time) {
    // Reset ahead of the early returns, so a draw that gives up reports zero triangles.
    mDrawnTriangles = 0;
    OpenGLSuite* gl = readyOpenGLSuite();
    if (!gl || input.id() == 0) return;
    GLFrameBufferManager* frameBuffers = owner() ? owner()->frameBufferManager() : nullptr;
    GLRenderDestination* target = frameBuffers ? frameBuffers->current() : nullptr;
    if (!target) target = destination();
    if (!target || !mDepth.ensure(target->width(), target->height())) return;
    target->attach(GLRenderDestination::Attachment::Depth, static_cast<int32_t>(mDepth.name()), false);
    if (!mVertexBuffer.create() || !mIndexBuffer.create()) return;

    preparePictures(input, time);
    mModel = modelMatrix(mPosition, mRotation, mScale);
    mMvp = followCompositionCamera(*mCamera, owner() ? owner()->parentComp() : nullptr, viewSize()) * mModel;
    prepareBuffers();

    gl->glEnable(GL_DEPTH_TEST);
    gl->glDepthFunc(GL_LESS);
    // glClear() leaves the depth buffer untouched while depth writes are masked, so the mask has
    // to be set first.
    gl->glDepthMask(GL_TRUE);
    gl->glClear(GL_DEPTH_BUFFER_BIT);
    gl->glEnable(GL_BLEND);
    // Colour is weighted by source alpha while alpha itself accumulates: 0.5 over 0.5 gives 0.5 +
    // 0.5 * 0.5 = 0.75. This blending is why the triangles come farthest first.
    gl->glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    GLShader& shader = *mShader;
    shader.use();
    constexpr int kStride = sizeof(PointData);
    shader.setAttribPointer3f(0, nullptr, kStride);
    // The pointers are byte offsets into the bound vertex buffer, so PointData must keep its three
    // position floats ahead of the two texture coordinates.
    shader.setAttribPointer2f(1, reinterpret_cast<const void*>(3 * sizeof(float)), kStride);
    shader.setUniformVec2("uvScale", mUvScale);
    shader.setUniformVec2("uvOffset", mUvOffset);
    shader.setUniformMatrix4fv("mvp", mMvp.data(), 1);
    for (size_t i = 0; i < mFaceNumbers.size(); ++i) {
        const FaceLayer& face = mFaceLayers[static_cast<size_t>(mFaceNumbers[i])];
        if (!face.enabled || face.key.empty() || face.texture.id() == 0) continue;
        shader.setTexture("videoTexture", GL_TEXTURE_2D, face.texture.id(), 0);
        shader.setUniform1f("flip", face.texture.isFlipped() ? -1.0f : 1.0f);
        // One call per triangle, since neighbours in depth order may need different textures. The
        // last argument is a byte offset: triangle 2 starts at 2 * 3 * 4 = 24.
        gl->glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>(i * 3 * sizeof(uint32_t)));
        ++mDrawnTriangles;
    }
    // Attributes, buffer bindings, blending and depth test are switched off again so that they do
    // not carry over into later drawing.
    shader.disableAttrib(0);
    shader.disableAttrib(1);
    gl->glBindBuffer(GL_ARRAY_BUFFER, 0);
    gl->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    gl->glDisable(GL_BLEND);
    gl->glDisable(GL_DEPTH_TEST);
    target->detach(GLRenderDestination::Attachment::Depth);
}

}  // namespace KYVideoEngine::Core
