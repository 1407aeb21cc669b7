/*
 * Draws the layer's content stretched onto four moving corners, with a soft outline. load collects
 * corner sets; expandBounds, reached through update, selects the frame's set, solves its texture
 * weights into the quad and fits the bounds to it. draw then turns the quad into vertices, but
 * just when the mesh is marked dirty, and sends them as one triangle strip. The selected set is a
 * pointer into the stored sets, so whatever moves or drops those sets must clear it.
 */
#include "Render/Effects/CornerPinEffect.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cmath>

#include "Render/Core/JsonReader.h"
#include "Render/Core/Mat4.h"
#include "Render/Core/Rect.h"
#include "Render/Core/TimeUnit.h"
#include "Render/Effects/ContentBox.h"
#include "Render/Effects/EffectDataJson.h"
#include "Render/Effects/PreviewScale.h"
#include "Render/Effects/WarpProgram.h"
#include "Render/GL/GLShader.h"
#include "Render/GL/OpenGLSuite.h"
#include "Render/GL/PolylineMesh.h"
#include "Render/Graph/LayerBounds.h"
#include "Render/Graph/RenderEffectRegistrar.h"
#include "Render/Graph/RenderLayer.h"

namespace KYVideoEngine::Core {
namespace {

// The band fades colour and alpha together.
const char* const kFragment =
    "varying vec4 textureCoords;\n"
    "uniform sampler2D texture;\n"
    "void main() {\n"
    "    gl_FragColor = texture2DProj(texture, textureCoords.xyz) * textureCoords.w;\n"
    "}\n";

constexpr size_t kSetNumbers = 8;

std::unique_ptr<GLShader> makeShader() {
    auto shader = std::make_unique<GLShader>(warpVertexShader(true), kFragment);
    shader->bindAttribute("position", 0);
    shader->bindAttribute("inCoords", 1);
    return shader;
}

// A set of exactly 8 numbers (upper left, upper right, lower left, lower
// right) as the stored (lower left, lower right, upper right, upper left).
bool readCornerSet(const rapidjson::Value& value, std::vector<Vec2>& corners) {
    std::vector<float> n;
    // The array test comes first because rapidjson's Size() may be called on arrays alone.
    if (!value.IsArray() || value.Size() != kSetNumbers ||
        !EffectDataJson::readValueSet(value, kSetNumbers, kSetNumbers, n)) {
        return false;
    }
    corners = {Vec2(n[4], n[5]), Vec2(n[6], n[7]), Vec2(n[2], n[3]), Vec2(n[0], n[1])};
    return true;
}

const RenderEffectRegistrar<CornerPinEffect> registrar(CornerPinEffect::kMatchName);
const RenderEffectRegistrar<CornerPinEffect> pinRegistrar("ADBE Corner Pin");
const RenderEffectRegistrar<CornerPinEffect> powerPinRegistrar("CC Power Pin");

}  // namespace

CornerPinEffect::CornerPinEffect(RenderLayer* owner) : RenderEffect(owner), mShader(makeShader()) {}

// The selected-set pointer is left null: copied, it would point into the source's sets instead of
// this object's.
CornerPinEffect::CornerPinEffect(const CornerPinEffect& other)
    : RenderEffect(other), mShader(makeShader()), mCornerFrames(other.mCornerFrames) {}

CornerPinEffect::~CornerPinEffect() = default;

const char* CornerPinEffect::fragmentSource() {
    return kFragment;
}

void CornerPinEffect::load(const rapidjson::Value& entry, Config* config) {
    // New sets may move the old ones: the next frame selects afresh.
    mCurrentCorners = nullptr;
    const EffectDataJson data(entry, config);
    const rapidjson::Value* value = data.value();
    if (!value || !value->IsArray()) return;
    std::vector<Vec2> corners;
    if (!data.isFile()) {
        if (readCornerSet(*value, corners)) mCornerFrames.push_back(corners);
        return;
    }
    // A file whose first element is no set loads nothing at all.
    if (value->Empty() || !readCornerSet((*value)[0], corners)) return;
    // A skipped element leaves no gap: in a file of set A, a bad element and set B, frame 1 shows
    // B.
    for (const auto& element : value->GetArray()) {
        if (readCornerSet(element, corners)) mCornerFrames.push_back(corners);
    }
}

bool CornerPinEffect::isAnimated() const {
    return mCornerFrames.size() > 1;
}

std::string CornerPinEffect::matchName() const {
    return kMatchName;
}

void CornerPinEffect::update(const TimeUnit& time) {
    // The bounds must be settled before the base update, which sizes the output from them.
    if (owner()) expandBounds(owner()->bounds(), time.frame());
    RenderEffect::update(time);
}

bool CornerPinEffect::expandBounds(LayerBounds& bounds, int64_t frame) {
    if (mCornerFrames.empty()) return false;
    const size_t count = mCornerFrames.size();
    // The sign is tested before the cast, since -1 as size_t would be huge and pick the last set.
    // With three sets, frame -1 takes index 0 and frame 7 takes index 2.
    const size_t index = frame < 0 ? 0 : std::min(static_cast<size_t>(frame), count - 1);
    // Sets are told apart by address, not by value. Frames past the end share the last set's
    // address, so they don't mark the mesh dirty again.
    if (&mCornerFrames[index] != mCurrentCorners) {
        mCurrentCorners = &mCornerFrames[index];
        mMeshDirty = true;
    }
    const std::vector<Vec2>& c = *mCurrentCorners;
    // Where the layer's own content lies inside the input texture.
    const float w = static_cast<float>(bounds.mPreviousSize.x());
    const float h = static_cast<float>(bounds.mPreviousSize.y());
    // With an input of 200 x 100, origin (50, 20) and a base size of 100 x 50, left is 0.25 and
    // right 0.75; top is 0.8 and bottom 0.3, because t runs upwards while pixel rows run down.
    const float left = bounds.mOrigin.x() / w;
    const float right = (bounds.mOrigin.x() + static_cast<float>(bounds.mBaseSize.x())) / w;
    const float top = 1.0f - bounds.mOrigin.y() / h;
    const float bottom = 1.0f - (bounds.mOrigin.y() + static_cast<float>(bounds.mBaseSize.y())) / h;
    const CornerPinQuad quad(c[LowerLeft], Vec3(left, bottom, 1), c[LowerRight], Vec3(right, bottom, 1),
                             c[UpperRight], Vec3(right, top, 1), c[UpperLeft], Vec3(left, top, 1));
    if (mQuad) {
        *mQuad = quad;
    } else {
        mQuad = std::make_unique<CornerPinQuad>(quad);
    }
    // The quad is already stored at this point, so such an owner is still drawn pinned, within
    // bounds that stay as they were.
    if (owner() && (owner()->isCollapsed() || owner()->isAdjustment())) return false;

    float minX = quad.points[0].x(), maxX = minX, minY = quad.points[0].y(), maxY = minY;
    for (const Vec2& p : quad.points) {
        minX = std::min(minX, p.x());
        maxX = std::max(maxX, p.x());
        minY = std::min(minY, p.y());
        maxY = std::max(maxY, p.y());
    }
    // Corners spanning x -10 to 110 and y 0 to 50 give a box of 120 x 50 at (-10, 0), hence an
    // origin of (10, 0).
    return fitBoundsToBox(bounds, Rect(minX, minY, maxX - minX, maxY - minY));
}

void CornerPinEffect::buildVertexData(float averageScale) {
    mVertexData.clear();
    if (!mQuad) return;
    const PreviewScale scale(*this);
    std::vector<Vec2> points;
    for (const Vec2& p : mQuad->points) points.push_back(scale.scaleVec2(p));
    PolylineMesh band;
    // Dividing by the layer's scale keeps the band near one pixel on output: at scale 0.5 it is 2
    // units wide here. A scale of 0 gives no finite width, which the test before build() catches.
    band.setWidth(1.0f / averageScale);
    band.setPoints(&points);
    band.setSecondary(&mQuad->texCoords);
    if (std::isfinite(band.width())) band.build();
    const std::vector<Vec2>& inner = band.vertices();
    // The inner points replace the corners one for one, so they are used if there is one for each
    // corner.
    const bool hasBand = inner.size() == points.size();
    // Two triangles sharing the diagonal from upper left to lower right.
    for (const size_t i : {1u, 2u, 0u, 3u}) {
        const Vec2& p = hasBand ? inner[i] : points[i];
        const Vec3& t = mQuad->texCoords[i];
        // The sixth float is the fade weight the fragment stage multiplies by; 1 keeps the
        // interior at full strength.
        mVertexData.insert(mVertexData.end(), {p.x(), p.y(), t.x(), t.y(), t.z(), 1.0f});
    }
    // The band continues the same strip straight after the four inner vertices, so its vertices
    // must stay behind them.
    if (hasBand)
        mVertexData.insert(mVertexData.end(), band.stripVertices().begin(), band.stripVertices().end());
}

void CornerPinEffect::draw(GLTexture input, const TimeUnit& /*time*/) {
    if (input.id() == 0 || mCornerFrames.empty() || !mQuad || !owner()) return;
    OpenGLSuite* gl = readyOpenGLSuite();
    if (!gl || !mVertexBuffer.create()) return;
    // Built here and not in update, because the upload needs the GL buffer created just above.
    if (mMeshDirty) {
        buildVertexData(owner()->worldMatrix(true).toAffine().averageScale());
        mVertexBuffer.upload(mVertexData);
        mMeshDirty = false;
    }
    gl->glClear(GL_COLOR_BUFFER_BIT);
    // The fragment stage has already multiplied by the fade weight, so its output is written as it
    // is, not mixed with the cleared destination.
    gl->glDisable(GL_BLEND);
    const PreviewScale scale(*this);
    const LayerBounds& bounds = owner()->bounds();
    const Vec2i view = scale.scaleSize(bounds.mSize);
    setWarpUniforms(*mShader, input, scale.scaleVec2(bounds.mOrigin), view, mProjection.forSize(view));
    mVertexBuffer.bind();
    // The count comes from the floats: 14 vertices with a band are 84 / 6, and 4 without one are
    // 24 / 6.
    drawWarpVertices(*mShader, GL_TRIANGLE_STRIP, mVertexData.size() / kWarpVertexFloats);
    gl->glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void CornerPinEffect::release() {
    RenderPass::release();
    mQuad.reset();
    // Clearing the selection makes the next expandBounds see a new set and mark the mesh dirty,
    // which refills the released vertex buffer.
    mCurrentCorners = nullptr;
    mVertexBuffer.release();
}

}  // namespace KYVideoEngine::Core
