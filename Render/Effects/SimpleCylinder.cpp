/*
 * Wraps the picture of a referenced layer around a grid of quads that forms a cylinder or cone
 * segment and draws it through a perspective camera of its own. Control runs from load, which
 * looks up the parameters, to update, which reads them into mValues and empties the mesh when its
 * shape changes, to draw. An empty mesh is the sign to build it again, so a steady shape is built
 * once and just sorted anew in each draw. Inside draw the order matters: the layer's size sets the
 * mesh height, computeMvp stores the matrix, and prepareBuffers then builds, sorts by that matrix
 * and uploads.
 */
#include "Render/Effects/SimpleCylinder.h"

#include <algorithm>
#include <cmath>

#include "Render/Core/EulerAngles.h"
#include "Render/Core/MathUtils.h"
#include "Render/Core/Quaternion.h"
#include "Render/Core/TimeUnit.h"
#include "Render/Effects/ReferencedLayer.h"
#include "Render/GL/GLShader.h"
#include "Render/GL/OpenGLSuite.h"
#include "Render/Graph/RenderCameraLayer.h"
#include "Render/Graph/RenderComp.h"
#include "Render/Graph/RenderEffectRegistrar.h"

namespace KYVideoEngine::Core {
namespace {

const RenderEffectRegistrar<SimpleCylinder> registrar(SimpleCylinder::kMatchName);

// Each number here must stay below kParameterSlots (28), since bindParameters uses it as an index
// into mParams.
constexpr int kParameterIndices[] = {1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 15, 16, 17, 20, 21, 22, 25, 26, 27};

// One full turn in radians. The two angle parameters are percentages of it, so 25 is a quarter
// turn, about 1.5708.
constexpr double kTurn = 6.283185307179586;

// The nearest whole count of a value; false (refused) for a negative or
// non-finite one. Counts above the limit are held to it.
bool gridCount(float value, int32_t& out) {
    // Tested first because a NaN would pass the comparison with zero below and reach the integer
    // cast, which has no defined result for it.
    if (!std::isfinite(value)) return false;
    const double nearest = std::round(static_cast<double>(value));
    if (nearest < 0.0) return false;
    // Held to the limit before the cast, so a huge value cannot overflow int32: 5000 gives 1024. A
    // value such as -0.4 rounds to zero and is taken as 0.
    out = static_cast<int32_t>(std::min(nearest, static_cast<double>(SimpleCylinder::kMaxGrid)));
    return true;
}

}  // namespace

SimpleCylinder::SimpleCylinder(RenderLayer* owner)
    : GeneralEffectBase(owner),
      mShader(makeSpaceShader(vertexSource(), fragmentSource())),
      mCamera(makeOwnCamera(owner)) {}

SimpleCylinder::SimpleCylinder(const SimpleCylinder& other)
    : GeneralEffectBase(other),
      mShader(makeSpaceShader(vertexSource(), fragmentSource())),
      mCamera(std::make_unique<RenderCameraLayer>(*other.mCamera)) {
    // The slots are not taken over from the other effect, so the copy has to look up its own
    // parameters. Its values stay at their defaults until update runs.
    bindParameters();
}

// Defined here, where GLShader and RenderCameraLayer are complete types, as the unique_ptr members
// need that to delete them.
SimpleCylinder::~SimpleCylinder() = default;

std::string SimpleCylinder::vertexSource() {
    return "attribute vec3 position;\n"
           "attribute vec2 input_uv;\n"
           "uniform mat4 mvp;\n"
           "varying vec2 uv;\n"
           "void main() {\n"
           "    uv = vec2(input_uv.x, 1.0 - input_uv.y);\n"
           "    gl_Position = mvp * vec4(position, 1.0);\n"
           "}\n";
}

// fract makes the picture repeat: with a scale of 2, a uv.x of 0.75 becomes 1.5 and samples at
// 0.5. A flip of 1 takes the vertical coordinate as it is, 0 mirrors it within the repeat.
std::string SimpleCylinder::fragmentSource() {
    return "varying vec2 uv;\n"
           "uniform sampler2D videoTexture;\n"
           "uniform vec2 uvScale;\n"
           "uniform vec2 uvOffset;\n"
           "uniform float flip;\n"
           "void main() {\n"
           "    vec2 uv2 = uv * uvScale + uvOffset;\n"
           "    gl_FragColor = texture2D(videoTexture, vec2(fract(uv2.x), mix(1.0 - fract(uv2.y), "
           "fract(uv2.y), flip)));\n"
           "}\n";
}

void SimpleCylinder::load(const rapidjson::Value& definition, Config* config) {
    GeneralEffectBase::load(definition, config);
    bindParameters();
}

void SimpleCylinder::bindParameters() {
    // Emptied first so that slots outside the list, and those from an earlier load, hold no stale
    // pointer.
    mParams.fill(nullptr);
    for (int index : kParameterIndices) mParams[static_cast<size_t>(index)] = parameter(index);
}

void SimpleCylinder::clearMesh() {
    mVertices.clear();
    mIndices.clear();
}

void SimpleCylinder::setMeshSize(const Vec2i& size) {
    // draw calls this with the layer's size, so an unchanged size must leave the mesh alone or it
    // would be rebuilt each time.
    if (size == mMeshSize) return;
    mMeshSize = size;
    clearMesh();
}

void SimpleCylinder::update(const TimeUnit& time) {
    const int64_t f = time.frame();
    Values& v = mValues;
    updateString(param(1), f, v.layerKey);
    bool meshChanged = updateFloat(param(2), f, v.radiusTop, false);
    meshChanged |= updateFloat(param(3), f, v.radiusBottom, false);
    for (auto [index, kept] : {std::pair{4, &v.segments}, std::pair{5, &v.rows}}) {
        // Starting from the count in force keeps it when nothing is read. Values that round to the
        // same count, such as 12.2 and 12.4, do not touch the mesh.
        float read = static_cast<float>(*kept);
        int32_t count = *kept;
        if (updateFloat(param(index), f, read, false) && gridCount(read, count) && count != *kept) {
            *kept = count;
            meshChanged = true;
        }
    }
    // The kept angle is turned back into a percentage as the starting value, and the tolerance
    // below absorbs the rounding of that trip through float, which would otherwise rebuild the
    // mesh for nothing.
    float startRead = static_cast<float>(v.startAngle / kTurn * 100.0);
    if (param(6)) {
        updateFloat(param(6), f, startRead, false);
        const double start = static_cast<double>(startRead) / 100.0 * kTurn;
        meshChanged |= std::fabs(start - v.startAngle) > 1e-6;
        v.startAngle = start;
    }
    if (param(7)) {
        float endRead = 0.0f;
        updateFloat(param(7), f, endRead, false);
        // Needs the start angle of this frame, so it comes after parameter 6. A start of 25 and an
        // end of 75 give a span of half a turn; an end below the start gives a negative span,
        // which runs the other way round.
        const double span = static_cast<double>(endRead) / 100.0 * kTurn - v.startAngle;
        meshChanged |= std::fabs(span - v.angleSpan) > 1e-6;
        v.angleSpan = span;
    }
    if (meshChanged) clearMesh();
    float x = v.uvOffset.x(), y = v.uvOffset.y();
    // Offset and scale reach the shader as uniforms and the placement goes into the matrix, so
    // none of the values from here on empties the mesh.
    updateFloat(param(9), f, x, true);
    updateFloat(param(10), f, y, true);
    v.uvOffset.set(x, y);
    x = v.uvScale.x(), y = v.uvScale.y();
    updateFloat(param(11), f, x, true);
    updateFloat(param(12), f, y, true);
    v.uvScale.set(x, y);
    readVec3(param(15), param(16), param(17), f, v.position, false);
    readVec3(param(20), param(21), param(22), f, v.rotation, false);
    readVec3(param(25), param(26), param(27), f, v.scale, true);
    if (owner()) expandBounds(owner()->bounds(), f);
    RenderEffect::update(time);
}

bool SimpleCylinder::expandBounds(LayerBounds& bounds, int64_t /*frame*/) {
    RenderLayer* layer = owner();
    if (layer && (layer->isCollapsed() || layer->isAdjustment())) return false;
    if (bounds.mSize != bounds.mBaseSize) {
        // The offset is taken from the origin before that is zeroed, and the previous size before
        // the size is replaced. An origin of (20, 10) becomes an offset of (-20, -10).
        bounds.mOffset = Vec2(-bounds.mOrigin.x(), -bounds.mOrigin.y());
        bounds.mOrigin = Vec2(0.0f, 0.0f);
        bounds.mPreviousSize = bounds.mSize;
        bounds.mSize = bounds.mBaseSize;
    }
    return true;
}

void SimpleCylinder::collectSourceFrames(const TimeUnit& time, FrameRequestMap& requests) {
    std::string key;
    // Read from the parameter at the requested time, not from mValues, so the answer does not
    // depend on which frame update last ran for.
    updateString(param(1), time.frame(), key);
    RenderLayer* layer = layerByName(key, time);
    if (!layer || !owner() || owner()->hasUuid(key)) return;
    ReferencedLayer::collectSourceFrames(layer, owner(), time, requests);
}

// ---- mesh ----

void SimpleCylinder::buildMesh() {
    ++mMeshBuilds;
    clearMesh();
    const int32_t C = mValues.segments;
    const int32_t R = mValues.rows;
    // A count of zero leaves the mesh empty, and draw then issues no triangles.
    if (C <= 0 || R <= 0) return;
    // One column more than segments: the first and last may meet in space but need u 0 and u 1.
    // Four segments and two rows make 15 vertices and 48 indices.
    const auto columns = static_cast<size_t>(C) + 1;
    mVertices.resize(columns * (static_cast<size_t>(R) + 1));
    mIndices.resize(static_cast<size_t>(C) * static_cast<size_t>(R) * 6);
    const auto H = static_cast<float>(mMeshSize.y());
    size_t n = 0;
    for (int32_t i = 0; i <= R; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(R);
        const float radius = t * (mValues.radiusBottom - mValues.radiusTop) + mValues.radiusTop;
        for (int32_t j = 0; j <= C; ++j) {
            const float a = static_cast<float>(j) / static_cast<float>(C);
            const auto angle = static_cast<float>(a * mValues.angleSpan + mValues.startAngle);
            // Angle 0 faces +z. Rows run from H/2 down to -H/2: with H 200 and t 0.25, y is 50 and
            // v is 0.75.
            mVertices[n++] =
                PointData{radius * std::sin(angle), -t * H + H * 0.5f, radius * std::cos(angle), a, 1.0f - t};
        }
    }
    const auto at = [columns](size_t row, size_t column) {
        return static_cast<uint32_t>(row * columns + column);
    };
    size_t k = 0;
    for (size_t s = 0; s < static_cast<size_t>(C); ++s) {
        for (size_t l = 0; l < static_cast<size_t>(R); ++l) {
            // The corners run top left, bottom left, bottom right, top right, and the two
            // triangles share the edge q to t. With four segments the first cell is 0, 5, 6, 1.
            const uint32_t p = at(l, s), q = at(l + 1, s), r = at(l + 1, s + 1), t = at(l, s + 1);
            const uint32_t triangles[6] = {p, q, t, q, r, t};
            std::copy(std::begin(triangles), std::end(triangles), mIndices.begin() + static_cast<long>(k));
            k += 6;
        }
    }
}

void SimpleCylinder::sortFaces(const Mat4& mvp) {
    sortTrianglesFarthestFirst(mvp, mVertices, mIndices, nullptr, true, mFaces);
}

Vec2i SimpleCylinder::viewSize() const {
    if (hasOwnSize()) return Vec2i(width(false), height(false));
    if (!owner()) return Vec2i();
    Vec2i size = owner()->bounds().mSize;
    if (size.isZero()) size.set(owner()->width(false), owner()->height(false));
    return size;
}

Mat4 SimpleCylinder::computeMvp(const Vec2i& view) {
    mModel = modelMatrix(mValues.position, mValues.rotation, mValues.scale);
    RenderComp* comp = owner() ? owner()->parentComp() : nullptr;
    // When defineVersion() is 1 the camera takes the composition's size as its viewport;
    // otherwise, or without a composition, it takes the size of the view.
    const bool compositionViewport = std::fabs(defineVersion() - 1.0f) <= 1e-6f;
    const Vec2i viewport =
        compositionViewport && comp ? Vec2i(comp->width(false), comp->height(false)) : view;
    mMvp = followCompositionCamera(*mCamera, comp, viewport) * mModel;
    return mMvp;
}

void SimpleCylinder::prepareBuffers() {
    if (mVertices.empty() || mIndices.empty()) buildMesh();
    // Sorting and uploading happen in each draw, as the matrix may have changed even where the
    // mesh has not.
    sortFaces(mMvp);
    mVertexBuffer.upload(GL_ARRAY_BUFFER, mVertices.data(), mVertices.size() * sizeof(PointData),
                         GL_STATIC_DRAW);
    mIndexBuffer.upload(GL_ELEMENT_ARRAY_BUFFER, mIndices.data(), mIndices.size() * sizeof(uint32_t),
                        GL_STATIC_DRAW);
}

void SimpleCylinder::draw(GLTexture input, const TimeUnit& time) {
    OpenGLSuite* gl = readyOpenGLSuite();
    if (!gl || input.id() == 0) return;
    if (!mVertexBuffer.create() || !mIndexBuffer.create()) return;
    const Vec2i view = viewSize();
    GLTexture picture = ReferencedLayer::blankTexture(owner());
    // With a size of its own the effect looks up no layer: the blank picture is wrapped and the
    // mesh keeps its last height.
    if (!hasOwnSize()) {
        if (RenderLayer* layer = layerByName(mValues.layerKey, time)) {
            const GLTexture shown = ReferencedLayer::sourcePicture(layer, owner(), input, time);
            if (shown.id() != 0) picture = shown;
            setMeshSize(layer->bounds().mBaseSize);
        }
    }
    computeMvp(view);
    prepareBuffers();
    gl->glDisable(GL_DEPTH_TEST);
    gl->glEnable(GL_BLEND);
    // Alpha is added with a factor of one so that coverage builds up: 0.5 over 0.5 gives 0.75,
    // where weighting it by itself would give 0.5.
    gl->glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    GLShader& shader = *mShader;
    shader.use();
    constexpr int kStride = sizeof(PointData);
    shader.setAttribPointer3f(0, nullptr, kStride);
    shader.setAttribPointer2f(1, reinterpret_cast<const void*>(3 * sizeof(float)), kStride);
    shader.setTexture("videoTexture", GL_TEXTURE_2D, picture.id(), 0);
    shader.setUniform1f("flip", picture.isFlipped() ? 1.0f : 0.0f);
    shader.setUniformVec2("uvScale", mValues.uvScale);
    shader.setUniformVec2("uvOffset", mValues.uvOffset);
    shader.setUniformMatrix4fv("mvp", mMvp.data(), 1);
    if (!mIndices.empty()) {
        gl->glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(mIndices.size()), GL_UNSIGNED_INT, nullptr);
    }
    shader.disableAttrib(0);
    shader.disableAttrib(1);
    // Left bound, these buffers would make later client-side pointers be read as offsets into
    // them.
    gl->glBindBuffer(GL_ARRAY_BUFFER, 0);
    gl->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

}  // namespace KYVideoEngine::Core
