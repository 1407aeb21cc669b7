/*
 * Bends a layer's picture through a curved patch, with one set of control points per frame. load
 * turns the JSON into entries; update calls expandBounds, which selects the frame's entry, builds
 * the mesh and fits the owner's bounds to it; draw uploads the cells, then the soft band along the
 * outline. The selected entry is a pointer into mDataFrames, and a dirty flag tells buildMesh
 * whether its arrays still match it. Until expandBounds has selected a valid entry, draw returns
 * without touching its target.
 */
#include "Render/Effects/BezierWarpEffect.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cmath>

#include "Render/Core/JsonReader.h"
#include "Render/Core/Mat4.h"
#include "Render/Core/TimeUnit.h"
#include "Render/Effects/ContentBox.h"
#include "Render/Effects/CornerPinQuad.h"
#include "Render/Effects/EffectDataJson.h"
#include "Render/Effects/PreviewScale.h"
#include "Render/Effects/WarpProgram.h"
#include "Render/GL/GLShader.h"
#include "Render/GL/OpenGLSuite.h"
#include "Render/Graph/LayerBounds.h"
#include "Render/Graph/RenderEffectRegistrar.h"
#include "Render/Graph/RenderLayer.h"

namespace KYVideoEngine::Core {
namespace {

// Unlike the corner pin's, the band fades the alpha alone.
const char* const kFragment =
    "varying vec4 textureCoords;\n"
    "uniform sampler2D texture;\n"
    "void main() {\n"
    "    vec4 colour = texture2DProj(texture, textureCoords.xyz);\n"
    "    gl_FragColor = vec4(colour.rgb, colour.a * textureCoords.w);\n"
    "}\n";

// Twelve points of two coordinates.
constexpr rapidjson::SizeType kEntryNumbers = 24;

std::unique_ptr<GLShader> makeShader() {
    auto shader = std::make_unique<GLShader>(warpVertexShader(false), kFragment);
    shader->bindAttribute("position", 0);
    shader->bindAttribute("inCoords", 1);
    return shader;
}

Vec2 cubicBezierPoint(const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& d, float t) {
    return Vec2(cubicBezierValue(a.x(), b.x(), c.x(), d.x(), t),
                cubicBezierValue(a.y(), b.y(), c.y(), d.y(), t));
}

const RenderEffectRegistrar<BezierWarpEffect> registrar(BezierWarpEffect::kMatchName);
const RenderEffectRegistrar<BezierWarpEffect> meshRegistrar("ADBE BEZMESH");

}  // namespace

// The polynomial gives a at t = 0 and, up to rounding, d at t = 1. For values 0, 0, 1, 1 at t =
// 0.5, f is 0, g is 3 and the cubic factor is -2, so the result is -0.25 + 0.75 = 0.5.
float cubicBezierValue(float a, float b, float c, float d, float t) {
    const float f = 3.0f * (b - a);
    const float g = 3.0f * (c - b) - f;
    return (d - a - f - g) * t * t * t + g * t * t + f * t + a;
}

// The array sizes rely on mColumns and mRows being declared, and so initialised, before the
// arrays. With 20 by 20 cells that makes 21 by 21 grid points and 80 outline points.
BezierWarpEffect::BezierWarpEffect(RenderLayer* owner)
    : RenderEffect(owner),
      mShader(makeShader()),
      mGrid(static_cast<size_t>(mColumns + 1), std::vector<Vec2>(static_cast<size_t>(mRows + 1))),
      mBorderPoints(static_cast<size_t>(2 * (mColumns + mRows))),
      mBorderTexCoords(mBorderPoints.size()) {}

// mCurrentData is not taken over, since it points into the other effect's entries. The copy
// selects its own at the next expandBounds.
BezierWarpEffect::BezierWarpEffect(const BezierWarpEffect& other)
    : RenderEffect(other),
      mShader(makeShader()),
      mDataFrames(other.mDataFrames),
      mGrid(static_cast<size_t>(mColumns + 1), std::vector<Vec2>(static_cast<size_t>(mRows + 1))),
      mBorderPoints(static_cast<size_t>(2 * (mColumns + mRows))),
      mBorderTexCoords(mBorderPoints.size()) {}

BezierWarpEffect::~BezierWarpEffect() = default;

const char* BezierWarpEffect::fragmentSource() {
    return kFragment;
}

BezierWarpEffect::BezierWarpData BezierWarpEffect::dataFromArray(const rapidjson::Value& value) {
    BezierWarpData data;
    std::vector<float> n;
    if (!value.IsArray() || value.Size() != kEntryNumbers ||
        !EffectDataJson::readValueSet(value, kEntryNumbers, kEntryNumbers, n)) {
        // The empty corners make isValid() false, which is how an unreadable entry is marked.
        return data;
    }
    // Point i takes numbers 2i and 2i + 1, so point 3, the top-right vertex, is numbers 6 and 7.
    // Every third point is a vertex and the two after it are handles.
    const auto point = [&n](int i) { return Vec2(n[2 * i], n[2 * i + 1]); };
    data.corners = {point(0), point(3), point(6), point(9)};
    data.tangents = {point(1), point(2), point(4), point(5), point(7), point(8), point(10), point(11)};
    return data;
}

void BezierWarpEffect::load(const rapidjson::Value& entry, Config* config) {
    // Adding entries below may move the vector's storage and leave this pointer dangling, so the
    // selection is dropped first.
    mCurrentData = nullptr;
    if (!entry.IsObject()) return;
    const auto object = entry.FindMember("data");
    if (object == entry.MemberEnd() || !object->value.IsObject()) return;
    const EffectDataJson corner(object->value, config, "corner");
    const rapidjson::Value* value = corner.value();
    if (!value || !value->IsArray()) return;
    // An inline value is itself one entry, while a data file holds an array of them.
    if (!corner.isFile()) {
        mDataFrames.push_back(dataFromArray(*value));
        return;
    }
    for (const auto& element : value->GetArray()) {
        // An element that isn't an array takes no frame, so the entries after it move up by one.
        // An array of the wrong length does keep its place.
        if (element.IsArray()) mDataFrames.push_back(dataFromArray(element));
    }
}

bool BezierWarpEffect::isAnimated() const {
    return mDataFrames.size() > 1;
}

std::string BezierWarpEffect::matchName() const {
    return kMatchName;
}

void BezierWarpEffect::update(const TimeUnit& time) {
    if (owner()) expandBounds(owner()->bounds(), time.frame());
    RenderEffect::update(time);
}

bool BezierWarpEffect::expandBounds(LayerBounds& bounds, int64_t frame) {
    if (mDataFrames.empty()) return false;
    // As an unsigned number a negative frame becomes huge, so it falls into the same branch as a
    // frame past the end and gets the last entry.
    const uint64_t index = static_cast<uint64_t>(frame);
    const BezierWarpData* selected = index < mDataFrames.size() ? &mDataFrames[index] : &mDataFrames.back();
    // Comparing addresses is enough to see a change of entry. Frames past the end share the last
    // one and don't rebuild the mesh.
    if (selected != mCurrentData) {
        mCurrentData = selected;
        mMeshDirty = true;
    }
    if (!mCurrentData->isValid()) return false;
    buildMesh();
    // The mesh is already built by now; for these owners only the bounds are left alone.
    if (owner() && (owner()->isCollapsed() || owner()->isAdjustment())) return false;
    return fitBoundsToBox(bounds, mMeshBox);
}

void BezierWarpEffect::buildMesh() {
    if (!mCurrentData || !mCurrentData->isValid() || !mMeshDirty) return;
    const std::vector<Vec2>& v = mCurrentData->corners;
    const std::array<Vec2, 8>& h = mCurrentData->tangents;
    const PreviewScale scale(*this);
    const float columns = static_cast<float>(mColumns), rows = static_cast<float>(mRows);
    // The reversed infinities let the first grid point set both limits.
    Vec2 least(INFINITY, INFINITY), most(-INFINITY, -INFINITY);
    for (int32_t i = 0; i <= mColumns; ++i) {
        const float u = static_cast<float>(i) / columns;
        for (int32_t j = 0; j <= mRows; ++j) {
            const float t = static_cast<float>(j) / rows;
            // Each row runs from the left edge to the right one, its inner
            // controls sliding from the top handles to the bottom ones.
            const Vec2 left = cubicBezierPoint(v[0], h[7], h[6], v[3], t);
            const Vec2 right = cubicBezierPoint(v[1], h[2], h[3], v[2], t);
            // At t = 0 these are h0 and h1, so the first row is the top edge's own curve. The
            // bottom handles are listed from right to left, which is why h5 pairs with the left
            // side and h4 with the right.
            const Vec2 c1 = h[0] * (1.0f - t) + h[5] * t;
            const Vec2 c2 = h[1] * (1.0f - t) + h[4] * t;
            const Vec2 g = cubicBezierPoint(left, c1, c2, right, u);
            // The box is measured before preview scaling, while the grid keeps the scaled point
            // that is drawn.
            least.takeMin(g);
            most.takeMax(g);
            mGrid[i][j] = scale.scaleVec2(g);
        }
    }
    mMeshBox = Rect(least.x(), least.y(), most.x() - least.x(), most.y() - least.y());

    mVertexData.clear();
    mVertexData.reserve(static_cast<size_t>(mColumns) * mRows * 6 * kWarpVertexFloats);
    const int32_t outline = 2 * (mColumns + mRows);
    const auto coord = [&](int32_t i, int32_t j) {
        // The vertical coordinate is flipped: row 0 gets 1 and the last row 0.
        return Vec3(static_cast<float>(i) / columns, 1.0f - static_cast<float>(j) / rows, 1.0f);
    };
    for (int32_t k = 0; k < mColumns; ++k) {
        for (int32_t l = 0; l < mRows; ++l) {
            const Vec2 p[4] = {mGrid[k][l], mGrid[k + 1][l], mGrid[k + 1][l + 1], mGrid[k][l + 1]};
            Vec3 t[4] = {coord(k, l), coord(k + 1, l), coord(k + 1, l + 1), coord(k, l + 1)};
            solveQuadProjection(p, t);
            // Corners 0 to 3 run clockwise from the cell's top left, and the two triangles share
            // the diagonal from 0 to 2. The closing 1.0 of each vertex is the fade factor, which
            // leaves the alpha of the cells whole.
            for (const int corner : {0, 1, 2, 2, 3, 0}) {
                mVertexData.insert(mVertexData.end(), {p[corner].x(), p[corner].y(), t[corner].x(),
                                                       t[corner].y(), t[corner].z(), 1.0f});
            }
            // The outline, clockwise from the top-left corner; each point
            // takes the coordinate of the cell that writes it.
            const auto border = [&](int32_t index, int corner) {
                mBorderPoints[index] = p[corner];
                mBorderTexCoords[index] = t[corner];
            };
            // With 20 by 20 cells the top edge fills 0 to 19, the right edge 20 to 39, the
            // bottom-right corner 40, the bottom edge 41 to 60 and the left edge 61 to 79. Each
            // slot is written once, so the outline has no gaps or doubled points.
            if (l == 0) border(k, 0);
            if (k == 0 && l > 0) border(outline - l, 0);
            if (k == mColumns - 1) border(mColumns + l, 1);
            if (k == mColumns - 1 && l == mRows - 1) border(mColumns + mRows, 2);
            if (l == mRows - 1) border(2 * mColumns + mRows - k, 3);
        }
    }
    mMeshDirty = false;
}

void BezierWarpEffect::buildEdgeMesh(float averageScale) {
    // Dividing by the scale keeps the band about one pixel wide on screen: a layer at half size
    // needs a width of 2. A scale of 0 gives infinity and takes the clearing branch.
    mEdgeMesh.setWidth(1.0f / averageScale);
    mEdgeMesh.setSecondary(&mBorderTexCoords);
    mEdgeMesh.setPoints(&mBorderPoints);
    if (std::isfinite(mEdgeMesh.width())) {
        mEdgeMesh.build();
    } else {
        mEdgeMesh.clear();
    }
}

void BezierWarpEffect::draw(GLTexture input, const TimeUnit& /*time*/) {
    if (input.id() == 0 || !mCurrentData || !mCurrentData->isValid() || !owner()) return;
    OpenGLSuite* gl = readyOpenGLSuite();
    if (!gl) return;
    // Usually there is nothing to do here because expandBounds has built the mesh; it matters
    // after markMeshDirty.
    buildMesh();
    mVertexBuffer.upload(mVertexData);
    // The band follows the owner's world scale, which can change while the entry stays the same,
    // so it is made anew at each draw.
    buildEdgeMesh(owner()->worldMatrix(false).toAffine().averageScale());
    gl->glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    gl->glClear(GL_COLOR_BUFFER_BIT);
    gl->glDisable(GL_BLEND);
    const PreviewScale scale(*this);
    const LayerBounds& bounds = owner()->bounds();
    // Origin and size get the same preview scale as the grid points, so that all of them share one
    // set of units.
    const Vec2i view = scale.scaleSize(bounds.mSize);
    setWarpUniforms(*mShader, input, scale.scaleVec2(bounds.mOrigin), view, mProjection.forSize(view));
    drawWarpVertices(*mShader, GL_TRIANGLES, mVertexData.size() / kWarpVertexFloats);
    const std::vector<float>& band = mEdgeMesh.stripVertices();
    // The band reuses the cells' vertex buffer, so the cells have to be drawn before it is
    // uploaded.
    if (!band.empty()) {
        // Blending is off: the band replaces the cells under its inner half.
        mVertexBuffer.upload(band);
        drawWarpVertices(*mShader, GL_TRIANGLE_STRIP, band.size() / kWarpVertexFloats);
    }
    mShader->unuse();
    gl->glBindBuffer(GL_ARRAY_BUFFER, 0);
    gl->glActiveTexture(GL_TEXTURE0);
}

}  // namespace KYVideoEngine::Core
