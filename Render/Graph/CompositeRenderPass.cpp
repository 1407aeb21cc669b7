/*
 * Draws a layer's source texture as a transformed quad and composites it with the picture so far,
 * through a GLSL program assembled from the current settings. Setters that change the program's
 * text raise mShaderDirty, and the next draw rebuilds what it needs; other values travel as
 * uniforms. A draw lays out the vertices, finds the pixels they can touch, copies the picture
 * below where needed, then sets the GL state, draws and puts the state back. The viewport must be
 * set before draw(), since bounds come from it, and update() must have run for the full copy to
 * happen.
 */
#include "Render/Graph/CompositeRenderPass.h"

#include <algorithm>
#include <cmath>

#include "Render/Core/Affine.h"
#include "Render/Core/EulerAngles.h"
#include "Render/Core/MathUtils.h"
#include "Render/Core/Quaternion.h"
#include "Render/Core/TimeUnit.h"
#include "Render/GL/BlendModes.h"
#include "Render/GL/FullScreenRenderPass.h"
#include "Render/GL/GLShader.h"
#include "Render/GL/OpenGLSuite.h"
#include "Render/GL/QuadGeometry.h"
#include "Render/GL/TargetRegionCopy.h"
#include "Render/Graph/RenderComp.h"
#include "Render/Graph/RenderLayer.h"
#include "Render/Graph/RenderManager.h"
#include "Render/log/corelog.h"

namespace KYVideoEngine::Core {
namespace {

// Per vertex: position (x, y) and (u, v, z, coverage).
constexpr int kFloatsPerVertex = 6;
constexpr int kVertexStride = kFloatsPerVertex * sizeof(float);

// The readers share one signature, so that the fragment program calls ReadTexture the same way in
// each resample mode; here width and height go unused.
constexpr const char* kReadPlain =
    "vec4 ReadTexture(sampler2D image, vec2 coords, float width, float height) {\n"
    "    return texture2D(image, coords);\n"
    "}\n";

// Bilinear from the texel grid: the texel under the point and its three
// neighbours further in x and y, mixed by the fractions.
constexpr const char* kReadBilinear =
    "vec4 ReadTexture(sampler2D image, vec2 coords, float width, float height) {\n"
    "    float x = coords.x * width;\n"
    "    float y = coords.y * height;\n"
    "    float a = fract(x);\n"
    "    float b = fract(y);\n"
    "    vec2 texel = vec2(1.0 / width, 1.0 / height);\n"
    "    vec2 centre = (vec2(float(int(x)), float(int(y))) + 0.5) * texel;\n"
    "    vec4 s00 = texture2D(image, centre);\n"
    "    vec4 s10 = texture2D(image, centre + vec2(texel.x, 0.0));\n"
    "    vec4 s01 = texture2D(image, centre + vec2(0.0, texel.y));\n"
    "    vec4 s11 = texture2D(image, centre + texel);\n"
    "    return mix(mix(s00, s10, a), mix(s01, s11, a), b);\n"
    "}\n";

// Falls from 1 at distance 0 to 0 at distance 2, so f = 1 gives 0.5. It would turn negative
// further out, but the filter's offsets do not go past 2.
constexpr const char* kTriangular =
    "float Triangular(float f) {\n"
    "    return f < 0.0 ? f / 2.0 + 1.0 : 1.0 - f / 2.0;\n"
    "}\n";

// The curve is stretched to reach zero at distance 2, the edge of the 4 by 4 grid: x = 0 gives
// 0.75, and x = 1 gives g = 0.75 and a weight of 0.28125.
constexpr const char* kBell =
    "float BellFunc(float x) {\n"
    "    float g = (x / 2.0) * 1.5;\n"
    "    if (g > -1.5 && g < -0.5) return 0.5 * (g + 1.5) * (g + 1.5);\n"
    "    if (g > -0.5 && g < 0.5) return 0.75 - g * g;\n"
    "    if (g > 0.5 && g < 1.5) return 0.5 * (g - 1.5) * (g - 1.5);\n"
    "    return 0.0;\n"
    "}\n";

// A 4 by 4 filter around the texel under the point, weighted by weight().
std::string readFiltered(const char* weight) {
    const std::string w = weight;
    // The weights do not add up to 1, hence the division at the end. With Triangular and a = 0 the
    // offsets -1, 0, 1 and 2 weigh 0.5, 1, 0.5 and 0, which is 2 per axis and 4 over the grid. The
    // loop bounds are constants because GLSL ES 1.00 asks for that.
    return "vec4 ReadTexture(sampler2D image, vec2 coords, float width, float height) {\n"
           "    float x = coords.x * width;\n"
           "    float y = coords.y * height;\n"
           "    float a = fract(x);\n"
           "    float b = fract(y);\n"
           "    vec2 texel = vec2(1.0 / width, 1.0 / height);\n"
           "    vec2 centre = (vec2(float(int(x)), float(int(y))) + 0.5) * texel;\n"
           "    vec4 sum = vec4(0.0);\n"
           "    float weights = 0.0;\n"
           "    for (int m = -1; m <= 2; m++) {\n"
           "        for (int n = -1; n <= 2; n++) {\n"
           "            float weight = " +
           w + "(float(m) - a) * " + w +
           "(-(float(n) - b));\n"
           "            sum += texture2D(image, centre + vec2(float(m), float(n)) * texel) * weight;\n"
           "            weights += weight;\n"
           "        }\n"
           "    }\n"
           "    return weights > 0.0 ? sum / weights : texture2D(image, coords);\n"
           "}\n";
}

// The weight function comes first in the text, as GLSL needs a function declared before its use.
std::string readTextureSource(int mode) {
    switch (mode) {
        case 1:
            return kReadBilinear;
        case 2:
            return std::string(kTriangular) + readFiltered("Triangular");
        case 3:
            return std::string(kBell) + readFiltered("BellFunc");
        default:
            return kReadPlain;
    }
}

// The matte mode is stored unchecked, so a value outside 1 to 4 draws the layer without a matte.
// The program text and setUniforms() both ask here, which keeps the declared and the set uniforms
// in step.
bool hasMatteMode(int mode) {
    return mode >= 1 && mode <= 4;
}

// Modes 2 and 4 are the complements of 1 and 3: a matte alpha of 0.25 at full matteAlpha gives
// 0.25 in mode 1 and 0.75 in mode 2. Outside the matte its colour is zero, so modes 1 and 3 hide
// the layer there and modes 2 and 4 leave it whole. The names used must exist in the fragment
// program's main().
std::string coverageSource(int matteMode) {
    switch (matteMode) {
        case 1:
            return "textureCoords.w * matteColor.a * matteAlpha";
        case 2:
            return "textureCoords.w * (1.0 - matteColor.a * matteAlpha)";
        case 3:
            return "textureCoords.w * matteLuma * matteColor.a * matteAlpha";
        case 4:
            return "textureCoords.w * (1.0 - matteLuma * matteColor.a * matteAlpha)";
        default:
            return "textureCoords.w";
    }
}

float length2(const Vec2& v) {
    return v.x() * v.x() + v.y() * v.y();
}

float dot2(const Vec2& a, const Vec2& b) {
    return a.x() * b.x() + a.y() * b.y();
}

}  // namespace

CompositeRenderPass::CompositeRenderPass(RenderLayer* owner, int32_t blendMode, int32_t matteMode,
                                         int32_t width, int32_t height, bool screenSpaceSampling)
    : RenderPass(owner, false, width, height),
      mBlendMode(0),
      mMatteMode(matteMode),
      mScreenSpaceSampling(screenSpaceSampling) {
    // Goes through the setter for its range check: a refused mode is logged and leaves the 0 set
    // above.
    setBlendMode(blendMode);
}

CompositeRenderPass::~CompositeRenderPass() {
    dropShaders();
    mCopyPass.reset();
    if (mVertexBuffer != 0) {
        if (OpenGLSuite* gl = readyOpenGLSuite()) gl->glDeleteBuffers(1, &mVertexBuffer);
    }
}

// The cast holds because the constructor takes nothing but a RenderLayer. The result can be null,
// so callers test it.
RenderLayer* CompositeRenderPass::owner() const {
    return static_cast<RenderLayer*>(RenderPass::owner());
}

// Drops what can be rebuilt and keeps the settings. The copy pass comes back with the next
// update() and the programs with the next draw(); the vertex buffer stays for reuse until the
// destructor.
void CompositeRenderPass::release() {
    RenderPass::release();
    mCopyPass.reset();
    dropShaders();
    mEdgeMesh.clear();
    mQuadCorners.clear();
    mCornerAttributes.clear();
    mVertexData.clear();
    mShaderDirty = true;
}

void CompositeRenderPass::dropShaders() {
    for (std::unique_ptr<GLShader>& shader : mShaders) shader.reset();
}

GLShader& CompositeRenderPass::shaderFor(GLTexture input) {
    if (mShaderDirty) {
        dropShaders();
        mShaderDirty = false;
    }
    // The picture so far is missing on the first draw of a composition and
    // present on the next ones (each peel of a 3D run, say): both programs
    // are kept, so that alternating never recompiles.
    const int variant = mBelowMode == BelowMode::BlendOverTarget ? 2 : input.id() != 0 ? 1 : 0;
    // buildFragmentShader() looks at mPreviousTexture and not at this input, so draw() must store
    // the input there before calling. Otherwise a program without the picture below could be kept
    // in slot 1.
    std::unique_ptr<GLShader>& shader = mShaders[variant];
    if (!shader) shader = makeQuadShader(buildVertexShader(), buildFragmentShader());
    return *shader;
}

void CompositeRenderPass::update(const TimeUnit& /*time*/) {
    if (mCopyPass) return;
    mCopyPass = std::make_unique<FullScreenRenderPass>(owner(), false, 0, -1);
    mCopyPass->setPlainCopy(true);
}

void CompositeRenderPass::setResampleMode(int32_t mode) {
    if (mode < 0 || mode >= kResampleModeCount) {
        // Refused here, so that a bad template costs one line instead of a
        // failed shader build on every frame (layers set it every frame).
        if (mode != mRefusedResampleMode)
            logWarn("CompositeRenderPass: resample mode %d is out of range, keeping %d", mode, mResampleMode);
        // The last refused value alone is remembered: repeating it stays silent, while two bad
        // values taking turns are logged each time.
        mRefusedResampleMode = mode;
        return;
    }
    RenderLayer* layer = owner();
    RenderManager* root = layer ? layer->rootManager() : nullptr;
    // Replaced before the comparison below, so that turning resampling off at the root rebuilds
    // the program once, at the next call, and later calls change nothing.
    if (root && !root->resamplingEnabled()) mode = 0;
    if (mode == mResampleMode) return;
    mResampleMode = mode;
    mShaderDirty = true;
}

void CompositeRenderPass::setBlendMode(int32_t mode) {
    if (!isValidBlendMode(mode)) {
        if (mode != mRefusedBlendMode)
            logWarn("CompositeRenderPass: blend mode %d is out of range, keeping %d", mode, mBlendMode);
        mRefusedBlendMode = mode;
        return;
    }
    if (mode == mBlendMode) return;
    mBlendMode = mode;
    mShaderDirty = true;
}

void CompositeRenderPass::setMatteMode(int32_t mode) {
    if (mode == mMatteMode) return;
    mMatteMode = mode;
    mShaderDirty = true;
}

void CompositeRenderPass::setScreenSpaceSampling(bool enabled) {
    if (enabled == mScreenSpaceSampling) return;
    mScreenSpaceSampling = enabled;
    mShaderDirty = true;
}

// Without opacity the program skips the alpha uniform and writes the source's alpha instead of the
// composite's. The flag also decides whether draw() copies the picture below.
void CompositeRenderPass::setApplyOpacity(bool enabled) {
    if (enabled == mApplyOpacity) return;
    mApplyOpacity = enabled;
    mShaderDirty = true;
}

void CompositeRenderPass::setLastDepthTexture(uint32_t texture) {
    // The depth test is in the program's text, or not, depending on whether there is a texture.
    // Going from one peel's texture to the next therefore needs no rebuild.
    if ((texture == 0) != (mLastDepthTexture == 0)) mShaderDirty = true;
    mLastDepthTexture = texture;
}

void CompositeRenderPass::setMatteTexture(GLTexture texture) {
    // Ignored while the matte mode is 0, so the mode has to be set before the texture.
    if (mMatteMode != 0) mMatteTexture = texture;
}

// Keeps the inverse, which takes composition pixels back to matte pixels. A column shorter than
// 1e-5 means an axis scaled to nothing, z included, and hides the matte: setUniforms() then sends
// matteAlpha 0, with which modes 1 and 3 draw nothing and modes 2 and 4 draw the whole layer.
void CompositeRenderPass::setMatteTransform(const Mat4& m) {
    mMatteHidden = false;
    for (int column = 0; column < 3 && !mMatteHidden; ++column) {
        const float x = m[4 * column], y = m[4 * column + 1], z = m[4 * column + 2];
        if (std::sqrt(x * x + y * y + z * z) < 1e-5f) mMatteHidden = true;
    }
    if (!Mat4::invert(m, mMatteTransform)) mMatteTransform.setIdentity();
}

void CompositeRenderPass::setSourceSize(int width, int height) {
    mSourceWidth = width;
    mSourceHeight = height;
}

// ---- drawing ----

bool CompositeRenderPass::ownerIs3D() const {
    RenderLayer* layer = owner();
    return layer && layer->is3D();
}

bool CompositeRenderPass::ownerIsAdjustment() const {
    RenderLayer* layer = owner();
    return layer && layer->isAdjustment();
}

// The composition's size comes first because vertices are placed relative to its centre; a pass
// whose owner has no composition falls back on its own size.
Vec2 CompositeRenderPass::viewportSize() const {
    RenderLayer* layer = owner();
    RenderComp* comp = layer ? layer->parentComp() : nullptr;
    if (comp) return Vec2(static_cast<float>(comp->width(true)), static_cast<float>(comp->height(true)));
    return Vec2(static_cast<float>(width(true)), static_cast<float>(height(true)));
}

Vec2 CompositeRenderPass::quadSize() const {
    // Each side falls back by itself: a source size of 0 means the pass's own width or height.
    const int w = mSourceWidth != 0 ? mSourceWidth : width(true);
    const int h = mSourceHeight != 0 ? mSourceHeight : height(true);
    return Vec2(static_cast<float>(w), static_cast<float>(h));
}

// Decides whether draw() adds the soft fringe. A tilt about x or y asks for it as much as a turn
// about z.
bool CompositeRenderPass::isRotated() const {
    // The camera takes part for 3D layers only, as in the vertex program.
    const Mat4 m = ownerIs3D() ? mCamera * mTransform : mTransform;
    Quaternion q;
    q.setFromRotationMatrix(m);
    EulerAngles angles;
    angles.setFromQuaternion(q, EulerAngles::kXYZ);
    return std::fabs(angles.x()) > epsilon() || std::fabs(angles.y()) > epsilon() ||
           std::fabs(angles.z()) > epsilon();
}

// Even-odd test with a tolerance at the edges. An empty polygon gives false, since the loop does
// not run.
bool CompositeRenderPass::pointInPolygon(const std::vector<Vec2>& polygon, const Vec2& p) {
    bool inside = false;
    const size_t count = polygon.size();
    for (size_t i = 0, j = count - 1; i < count; j = i++) {
        const Vec2& vi = polygon[i];
        const Vec2& vj = polygon[j];
        const Vec2 edge(vi.x() - vj.x(), vi.y() - vj.y());
        const float edgeLength2 = length2(edge);
        if (edgeLength2 > 0.0f) {
            const Vec2 fromJ(p.x() - vj.x(), p.y() - vj.y());
            const Vec2 fromI(p.x() - vi.x(), p.y() - vi.y());
            // The cross product squared over the edge's squared length is the squared distance to
            // its line, and 0.0625 is 0.25 squared. For an edge from (0, 0) to (100, 0) and the
            // point (50, 0.2) that is 400 / 10000 = 0.04, so the point counts as inside.
            const float cross = fromJ.x() * edge.y() - fromJ.y() * edge.x();
            const float edgeLength = std::sqrt(edgeLength2);
            // On the edge within a quarter pixel (and not past its ends by
            // more than that): inside.
            if (cross * cross / edgeLength2 < 0.0625f && dot2(fromJ, edge) > -0.25f * edgeLength &&
                dot2(fromI, Vec2(-edge.x(), -edge.y())) > -0.25f * edgeLength)
                return true;
        }
        // A ray towards greater x flips the answer at each edge it crosses. Using the same strict
        // comparison for both ends counts a shared corner once and skips level edges, so the
        // division is never by zero.
        if ((vi.y() > p.y()) != (vj.y() > p.y()) &&
            p.x() < (vj.x() - vi.x()) * (p.y() - vi.y()) / (vj.y() - vi.y()) + vi.x())
            inside = !inside;
    }
    return inside;
}

// Hands out the corners before the transform, together with the matrix that projects them, in the
// same steps as the vertex program. Layer pixels count y downwards from the top left, while the
// projection works from the centre with y up: in a 1920 by 1080 viewport the corner (0, 0) becomes
// (-960, 540).
Mat4 CompositeRenderPass::placedCorners(Vec3 (&corners)[4]) const {
    const Vec2 viewport = viewportSize();
    const float W = static_cast<float>(static_cast<int>(viewport.x()));
    const float H = static_cast<float>(static_cast<int>(viewport.y()));
    const Vec2 size = quadSize();
    const Vec2 quad[4] = {Vec2(0.0f, 0.0f), Vec2(size.x(), 0.0f), Vec2(size.x(), size.y()),
                          Vec2(0.0f, size.y())};
    for (int i = 0; i < 4; ++i) corners[i] = Vec3(quad[i].x() - W / 2.0f, H / 2.0f - quad[i].y(), 0.0f);
    return ownerIs3D() ? mProjection * mCamera * mTransform : mProjection * mTransform;
}

// Tells draw() whether it can skip copying the picture below. A false answer costs one copy,
// whereas a wrong true would leave cleared pixels around the quad, so doubtful cases must give
// false.
bool CompositeRenderPass::coversViewport() const {
    const Vec2 viewport = viewportSize();
    const float W = static_cast<float>(static_cast<int>(viewport.x()));
    const float H = static_cast<float>(static_cast<int>(viewport.y()));
    Vec3 corners[4];
    const Mat4 m = placedCorners(corners);
    std::vector<Vec2> projected;
    projected.reserve(4);
    for (const Vec3& c : corners) {
        const Vec3 p = m.projectPoint(c);
        // Back to pixels with y downwards: a projected y of 1 becomes 0 and -1 becomes H.
        projected.emplace_back((p.x() + 1.0f) * W / 2.0f, H / 2.0f * (1.0f - p.y()));
    }
    const Vec2 d(projected[2].x() - projected[0].x(), projected[2].y() - projected[0].y());
    const float dLength2 = length2(d);
    // A quad without extent covers nothing.
    if (!(dLength2 >= 1e-12f)) return false;
    auto distanceToDiagonal = [&](const Vec2& corner) {
        const Vec2 h(corner.x() - projected[0].x(), corner.y() - projected[0].y());
        const float along = dot2(h, d);
        // Pythagoras on the part along the diagonal; the max() keeps a rounding error from putting
        // a negative number under the root.
        return std::sqrt(std::max(0.0f, length2(h) - along * along / dLength2));
    };
    // The diagonal splits the quad into two triangles, each half the diagonal times its height. A
    // 100 by 100 square has a diagonal of about 141.42 and two heights of 70.71, which gives
    // 10000.
    const float area =
        std::sqrt(dLength2) / 2.0f * (distanceToDiagonal(projected[1]) + distanceToDiagonal(projected[3]));
    // A cheap refusal before the corner tests. The allowance is what a border a quarter pixel wide
    // takes from the viewport, W * H - (W - 0.5) * (H - 0.5), which matches the tolerance of
    // pointInPolygon(). At 1920 by 1080 the quad may fall short by 1499.75 pixels.
    if (W * H - area > W * 0.5f + (H - 0.5f) * 0.5f) return false;
    const Vec2 targetCorners[4] = {Vec2(0.0f, H), Vec2(0.0f, 0.0f), Vec2(W, H), Vec2(W, 0.0f)};
    for (const Vec2& corner : targetCorners) {
        if (!pointInPolygon(projected, corner)) return false;
    }
    return true;
}

// GL's blending sees just the output colour and alpha, so it can replace the program's own mixing
// for mode 0 alone. An adjustment layer weighs the picture below by coverage and not by its output
// alpha, a draw without opacity writes another alpha, and peeling runs with blending off. draw()
// refuses to draw when this is false.
bool CompositeRenderPass::canBlendOverTarget() const {
    return mBlendMode == 0 && mApplyOpacity && mLastDepthTexture == 0 && !ownerIsAdjustment();
}

PixelRect CompositeRenderPass::targetBounds(bool withFringe) const {
    OpenGLSuite* gl = readyOpenGLSuite();
    if (!gl) return {};
    GLint vp[4] = {0, 0, 0, 0};
    gl->glGetIntegerv(GL_VIEWPORT, vp);
    // The answer when the quad's place cannot be worked out: it costs a larger copy but misses no
    // pixel.
    const PixelRect whole{vp[0], vp[1], vp[2], vp[3]};
    Vec3 corners[4];
    const Mat4 m = placedCorners(corners);
    // Window coordinates are bounded far outside any target, so that the
    // conversion to integers below stays defined.
    constexpr float kFar = 1.0e6f;
    float left = kFar, bottom = kFar, right = -kFar, top = -kFar;
    for (const Vec3& c : corners) {
        const Vec4 clip = m.transform(Vec4(c.x(), c.y(), c.z(), 1.0f));
        // A corner at or behind the eye has no place on the screen: the quad
        // may then reach anywhere.
        if (!(clip.w() > 1e-6f)) return whole;
        const float x = static_cast<float>(vp[0]) + (clip.x() / clip.w() + 1.0f) * 0.5f * vp[2];
        const float y = static_cast<float>(vp[1]) + (clip.y() / clip.w() + 1.0f) * 0.5f * vp[3];
        if (!std::isfinite(x) || !std::isfinite(y)) return whole;
        left = std::min(left, std::clamp(x, -kFar, kFar));
        right = std::max(right, std::clamp(x, -kFar, kFar));
        bottom = std::min(bottom, std::clamp(y, -kFar, kFar));
        top = std::max(top, std::clamp(y, -kFar, kFar));
    }
    // A pixel for filtering, and one more for the fringe, which reaches half
    // a pixel past the quad's edges.
    const int pad = withFringe ? 2 : 1;
    // Rounded outwards, so that a partly touched pixel is included. With a pad of 1, a quad from
    // 10.3 to 20.2 runs from 9 to 22, a width of 13.
    const int x0 = static_cast<int>(std::floor(left)) - pad;
    const int y0 = static_cast<int>(std::floor(bottom)) - pad;
    const int x1 = static_cast<int>(std::ceil(right)) + pad;
    const int y1 = static_cast<int>(std::ceil(top)) + pad;
    return PixelRect{x0, y0, x1 - x0, y1 - y0}.intersected(whole);
}

// Refreshes just the part of the scratch texture that the coming quad can read; the rest may hold
// an older picture. It relies on draw() having set mLastDrawBounds for this quad, and a quad off
// the target copies nothing.
void CompositeRenderPass::copyBelowWithinBounds(GLTexture scratch) {
    if (mLastDrawBounds.isEmpty()) return;
    copyTargetRegion(scratch.id(), mLastDrawBounds);
    mLastCopyBounds = mLastDrawBounds;
    ++mRectCopies;
}

void CompositeRenderPass::updateVertexData(bool withFringe) {
    OpenGLSuite* gl = readyOpenGLSuite();
    if (!gl) return;
    if (mVertexBuffer == 0) gl->glGenBuffers(1, &mVertexBuffer);
    const Vec2 size = quadSize();
    const float w = size.x();
    const float h = size.y();
    mQuadCorners = {Vec2(0.0f, 0.0f), Vec2(w, 0.0f), Vec2(w, h), Vec2(0.0f, h)};
    mCornerAttributes = {Vec3(0.0f, 1.0f, 0.0f), Vec3(1.0f, 1.0f, 0.0f), Vec3(1.0f, 0.0f, 0.0f),
                         Vec3(0.0f, 0.0f, 0.0f)};
    const std::vector<Vec2>* corners = &mQuadCorners;
    mEdgeMesh.clear();
    if (withFringe) {
        const float scale = mTransform.toAffine().averageScale();
        // A layer scaled to nothing gets no fringe, which also avoids dividing by zero. Otherwise
        // the width is in layer pixels: at scale 2, half a layer pixel covers one target pixel.
        if (scale > epsilon()) {
            // About one target pixel across every edge, half inside the quad.
            mEdgeMesh.setWidth(1.0f / scale);
            mEdgeMesh.setPoints(&mQuadCorners);
            mEdgeMesh.setSecondary(&mCornerAttributes);
            mEdgeMesh.build();
            // The loop below reads indices 0 to 3, so the mesh's corners replace the plain ones
            // only when there is one for each.
            if (mEdgeMesh.vertices().size() == mQuadCorners.size()) corners = &mEdgeMesh.vertices();
        }
    }
    const Vec2 uv[4] = {Vec2(0.0f, 1.0f), Vec2(1.0f, 1.0f), Vec2(1.0f, 0.0f), Vec2(0.0f, 0.0f)};
    mVertexData.clear();
    // Strip order: corners 1, 2, 0 and then 2, 0, 3 form two triangles that share the diagonal
    // from 0 to 2. Taken as 0, 1, 2, 3 they would overlap and leave part of the quad empty.
    for (int index : {1, 2, 0, 3}) {
        const Vec2& c = (*corners)[static_cast<size_t>(index)];
        mVertexData.insert(mVertexData.end(), {c.x(), c.y(), uv[index].x(), uv[index].y(), 0.0f, 1.0f});
    }
}

std::string CompositeRenderPass::buildVertexShader() const {
    const bool threeD = ownerIs3D();
    std::string source =
        "attribute vec2 position;\n"
        "attribute vec4 inCoords;\n"
        "varying vec4 textureCoords;\n"
        "varying vec4 location;\n"
        "uniform vec2 viewPort;\n"
        "uniform mat4 transform;\n";
    if (threeD) source += "uniform mat4 camera;\n";
    source +=
        "uniform mat4 projection;\n"
        "uniform lowp float flip_source;\n"
        "void main() {\n"
        "    vec4 vertex = vec4(position.x - viewPort.x * 0.5, viewPort.y * 0.5 - position.y, 0.0, 1.0);\n";
    source += threeD ? "    gl_Position = projection * camera * transform * vertex;\n"
                     : "    gl_Position = projection * transform * vertex;\n";
    // The clip position is passed on undivided. The fragment program divides by w at each pixel,
    // which keeps its screen coordinates right under perspective.
    return source +
           "    location = gl_Position;\n"
           "    textureCoords = vec4(inCoords.x, flip_source < 0.0 ? 1.0 - inCoords.y : inCoords.y, "
           "inCoords.z, "
           "inCoords.w);\n"
           "}\n";
}

// The text depends on the settings, on the owner's kind and on whether there is a picture below. A
// new setting read here has to raise mShaderDirty when it changes, or pick its own slot in
// shaderFor(), or else a stale program stays in use.
std::string CompositeRenderPass::buildFragmentShader() const {
    const bool withDepth = mLastDepthTexture != 0;
    const bool withInput = mPreviousTexture.id() != 0;
    const bool withMatte = hasMatteMode(mMatteMode);
    std::string source =
        "varying vec4 textureCoords;\n"
        "varying vec4 location;\n"
        "uniform sampler2D previousTexture;\n"
        "uniform highp sampler2D lastDepthTexture;\n"
        "uniform sampler2D sourceTexture;\n"
        "uniform vec2 sourceSize;\n"
        "uniform lowp float alpha;\n"
        "uniform vec2 viewPort;\n"
        "uniform lowp float flip_previous;\n"
        "uniform lowp float flip_source;\n";
    if (withMatte) {
        source +=
            "uniform sampler2D matteTexture;\n"
            "uniform mat4 matteTransform;\n"
            "uniform vec2 matteSize;\n"
            "uniform lowp float matteAlpha;\n"
            "uniform lowp float flip_matte;\n";
    }
    source += readTextureSource(mResampleMode);
    source += blendModeShaderSource(mBlendMode);
    // pixelStrength() is 1 from 0 up to but not including 1, and 0 elsewhere. It makes the matte
    // transparent outside its picture, where the texture read would still return some colour.
    source +=
        "vec2 pixelStrength(vec2 p) {\n"
        "    return step(vec2(0.0), p) * (vec2(1.0) - step(vec2(1.0), p));\n"
        "}\n"
        "void main() {\n"
        "    vec2 screenCoordsOrigin = location.xy / location.w / 2.0 + 0.5;\n"
        "    vec2 screenCoords = flip_previous < 0.0 ? vec2(screenCoordsOrigin.x, 1.0 - "
        "screenCoordsOrigin.y) : "
        "screenCoordsOrigin;\n";
    if (withDepth) {
        // Peeling: only what lies in front of the last peel's depth, and
        // nothing where the last peel found no surface.
        source +=
            "    float lastDepth = texture2D(lastDepthTexture, screenCoordsOrigin).r;\n"
            "    if (lastDepth == 0.0 || gl_FragCoord.z >= lastDepth) discard;\n";
    }
    if (withInput) source += "    vec4 previousColor = texture2D(previousTexture, screenCoords);\n";
    // In screen space the source is read at the pixel's own place on the target, so the quad acts
    // as a window onto it and does not carry the picture along.
    if (mScreenSpaceSampling) {
        source +=
            "    vec2 sourceCoords = flip_source < 0.0 ? vec2(screenCoordsOrigin.x, 1.0 - "
            "screenCoordsOrigin.y) "
            ": screenCoordsOrigin;\n";
    } else {
        source += "    vec2 sourceCoords = textureCoords.xy;\n";
    }
    source +=
        "    vec4 sourceColor = ReadTexture(sourceTexture, sourceCoords, sourceSize.x, sourceSize.y);\n";
    // The matte is looked up from the screen: to composition pixels with y down, through the
    // inverse transform to matte pixels, then to 0 to 1 with y up again. With an identity
    // transform and both sizes 1920 by 1080, the screen point (0.25, 0.75) becomes the pixel (480,
    // 270) and the matte coordinate (0.25, 0.75).
    if (withMatte) {
        source +=
            "    vec2 matteCoords = (matteTransform * vec4(screenCoordsOrigin.x * viewPort.x, (1.0 - "
            "screenCoordsOrigin.y) * viewPort.y, 0.0, 1.0)).xy / matteSize;\n"
            "    matteCoords.y = 1.0 - matteCoords.y;\n"
            "    if (flip_matte < 0.0) matteCoords.y = 1.0 - matteCoords.y;\n"
            "    vec2 strength = pixelStrength(matteCoords);\n"
            "    vec4 matteColor = ReadTexture(matteTexture, matteCoords, matteSize.x, matteSize.y) * "
            "strength.x * "
            "strength.y;\n"
            "    float matteLuma = dot(matteColor.rgb, vec3(0.299, 0.587, 0.114));\n";
    }
    // Coverage keeps its own variable because the adjustment formula further down needs it apart
    // from the source's alpha.
    source += "    float alpha_s = " + coverageSource(withMatte ? mMatteMode : 0) + ";\n";
    source += "    sourceColor.a = sourceColor.a * alpha_s;\n";
    if (mApplyOpacity) source += "    sourceColor.a = sourceColor.a * alpha;\n";
    // A transparent pixel of a 3D layer would still write its depth and hide layers behind it.
    if (ownerIs3D()) source += "    if (sourceColor.a == 0.0) discard;\n";
    // Premultiplied, as the GL_ONE source factor set in draw() expects; the other outputs keep
    // straight colour.
    if (mBelowMode == BelowMode::BlendOverTarget)
        return source + "    gl_FragColor = vec4(sourceColor.rgb * sourceColor.a, sourceColor.a);\n}\n";
    if (!withInput) return source + "    gl_FragColor = sourceColor;\n}\n";
    // With both alphas at 0.5 the result is 0.5 + 0.5 * 0.5 = 0.75, and the source weighs 0.5 /
    // 0.75, two thirds, in the colour.
    std::string fragAlpha = "sourceColor.a + previousColor.a * (1.0 - sourceColor.a)";
    // The picture below fades by coverage and opacity alone. If source and picture below both have
    // alpha 0.6 at full coverage, the result stays 0.6, where the plain formula would raise it to
    // 0.84.
    if (ownerIsAdjustment()) {
        fragAlpha = mApplyOpacity ? "sourceColor.a + previousColor.a * (1.0 - alpha_s * alpha)"
                                  : "sourceColor.a + previousColor.a * (1.0 - alpha_s)";
    }
    // Where neither picture covers the pixel the composite would divide 0 by
    // 0: the pixel stays transparent black.
    return source + "    float frag_alpha = " + fragAlpha +
           ";\n"
           "    if (frag_alpha <= 0.0) {\n"
           "        gl_FragColor = vec4(0.0);\n"
           "        return;\n"
           "    }\n"
           "    vec3 blended = " +
           blendModeFunctionName(mBlendMode) +
           "(previousColor.rgb, sourceColor.rgb);\n"
           "    vec3 color = (1.0 - sourceColor.a / frag_alpha) * previousColor.rgb + sourceColor.a / "
           "frag_alpha *\n"
           "        ((1.0 - previousColor.a) * sourceColor.rgb + previousColor.a * blended);\n"
           "    gl_FragColor = vec4(color, " +
           (mApplyOpacity ? "frag_alpha" : "sourceColor.a") +
           ");\n"
           "}\n";
}

// Units are handed out in order, so the source's unit depends on which textures come before it. At
// most four are used, the number draw() unbinds at its end.
void CompositeRenderPass::setUniforms(GLShader& shader, GLTexture input) {
    int unit = 0;
    if (mLastDepthTexture != 0)
        shader.setTexture("lastDepthTexture", GL_TEXTURE_2D, mLastDepthTexture, unit++);
    if (input.id() != 0) shader.setTexture("previousTexture", GL_TEXTURE_2D, input.id(), unit++);
    shader.setTexture("sourceTexture", GL_TEXTURE_2D, mSourceTexture.id(), unit++);
    if (hasMatteMode(mMatteMode)) {
        shader.setUniform1f("flip_matte", mMatteTexture.isFlipped() ? -1.0f : 1.0f);
        shader.setTexture("matteTexture", GL_TEXTURE_2D, mMatteTexture.id(), unit++);
        shader.setUniformMatrix4fv("matteTransform", mMatteTransform.data(), 1);
        shader.setUniformVec2("matteSize", mMatteSize);
        shader.setUniform1f("matteAlpha", mMatteHidden || mMatteTexture.id() == 0 ? 0.0f : mMatteAlpha);
    }
    shader.setUniformMatrix4fv("transform", mTransform.data(), 1);
    if (ownerIs3D()) shader.setUniformMatrix4fv("camera", mCamera.data(), 1);
    shader.setUniform1f("flip_source", mSourceTexture.isFlipped() ? -1.0f : 1.0f);
    shader.setUniform1f("flip_previous", input.isFlipped() ? -1.0f : 1.0f);
    shader.setUniformMatrix4fv("projection", mProjection.data(), 1);
    const Vec2 viewport = viewportSize();
    // Cut to whole pixels as in placedCorners(), so that the computed bounds and the drawn quad
    // agree.
    shader.setUniform2f("viewPort", static_cast<float>(static_cast<int>(viewport.x())),
                        static_cast<float>(static_cast<int>(viewport.y())));
    shader.setUniformVec2("sourceSize", quadSize());
    shader.setUniform1f("alpha", mAlpha);
}

// Both strips share one buffer, each upload replacing the last. Vertices must have the six-float
// layout: 24 floats make the four corners of the quad. Empty data draws nothing.
void CompositeRenderPass::drawStrip(GLShader& shader, const std::vector<float>& vertices) {
    OpenGLSuite* gl = readyOpenGLSuite();
    if (!gl || vertices.empty()) return;
    gl->glBindBuffer(GL_ARRAY_BUFFER, mVertexBuffer);
    gl->glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)),
                     vertices.data(), GL_DYNAMIC_DRAW);
    shader.setAttribPointer2f(0, nullptr, kVertexStride);
    shader.setAttribPointer4f(1, reinterpret_cast<const void*>(2 * sizeof(float)), kVertexStride);
    gl->glDrawArrays(GL_TRIANGLE_STRIP, 0, static_cast<GLsizei>(vertices.size() / kFloatsPerVertex));
    shader.disableAttrib(0);
    shader.disableAttrib(1);
    gl->glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void CompositeRenderPass::draw(GLTexture input, const TimeUnit& time) {
    OpenGLSuite* gl = readyOpenGLSuite();
    if (!gl) return;
    const bool threeD = ownerIs3D();
    const bool fringe = mDetectRotation && isRotated();
    const bool overTarget = mBelowMode == BelowMode::BlendOverTarget;
    if (overTarget && !canBlendOverTarget()) {
        if (!mOverTargetRefusalReported)
            logWarn("CompositeRenderPass: blend mode %d cannot be laid over the target; not drawn",
                    mBlendMode);
        mOverTargetRefusalReported = true;
        return;
    }
    // Nothing below is read when blending over the target.
    if (overTarget) input = GLTexture();
    updateVertexData(fringe);
    // Has to come before the copies below, which are limited to these bounds.
    mLastDrawBounds = targetBounds(fringe);
    mLastCopyBounds = PixelRect();
    if (mLastDepthTexture != 0) {
        gl->glDisable(GL_BLEND);
        gl->glEnable(GL_DEPTH_TEST);
        // The program discards what is not in front of the last peel, and GL_GEQUAL keeps the
        // farthest of the rest, so the peels run from back to front.
        gl->glDepthFunc(GL_GEQUAL);
    } else {
        if (mBelowMode == BelowMode::ReadTargetByRect) {
            // The target holds the picture so far; the quad reads it from
            // the scratch input, brought up to date within its bounds.
            if (mApplyOpacity && input.id() != 0) copyBelowWithinBounds(input);
        } else if (mBelowMode == BelowMode::CopyInput && mApplyOpacity && input.id() != 0 &&
                   (threeD || mStencilTest || !coversViewport())) {
            // The target was cleared: outside the quad it must show the
            // picture so far, unless the quad covers it all.
            gl->glDisable(GL_DEPTH_TEST);
            // Runs before the quad, which would otherwise be painted over, and with the depth test
            // off so that stored depths cannot cut holes in it.
            if (mCopyPass) mCopyPass->render(input, time);
            ++mInputCopies;
            GLint vp[4] = {0, 0, 0, 0};
            gl->glGetIntegerv(GL_VIEWPORT, vp);
            mLastCopyBounds = PixelRect{vp[0], vp[1], vp[2], vp[3]};
        }
        gl->glDisable(GL_BLEND);
        if (threeD) {
            gl->glDepthFunc(GL_LEQUAL);
            gl->glEnable(GL_DEPTH_TEST);
        } else {
            gl->glDisable(GL_DEPTH_TEST);
        }
    }
    if (mStencilTest) {
        gl->glEnable(GL_STENCIL_TEST);
        // Draws where the stencil is not zero, or where it is zero when inverted. The operations
        // below keep the stencil as it is for later draws.
        gl->glStencilFunc(mStencilInverted ? GL_EQUAL : GL_NOTEQUAL, 0, 255);
        gl->glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    }
    if (overTarget) {
        // The premultiplied "over": the layer's colour plus what lies below
        // times one minus its alpha.
        gl->glEnable(GL_BLEND);
        gl->glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    mPreviousTexture = input;
    GLShader& shader = shaderFor(input);
    shader.use();
    // A program that failed to build skips the drawing but not the clean-up after it.
    if (shader.program() != 0) {
        setUniforms(shader, input);
        drawStrip(shader, mVertexData);
        // The fringe goes round the inner quad with the same program and uniforms.
        if (fringe) drawStrip(shader, mEdgeMesh.stripVertices());
    }
    if (mLastDepthTexture != 0 || threeD) {
        gl->glDepthFunc(GL_LESS);
        gl->glDisable(GL_DEPTH_TEST);
    }
    if (mStencilTest) gl->glDisable(GL_STENCIL_TEST);
    if (overTarget) gl->glDisable(GL_BLEND);
    shader.unuse();
    // Unbinds the textures, so that none stays bound for reading when it becomes a render target.
    // Counting down leaves unit 0 active.
    for (int unit = 3; unit >= 0; --unit) {
        gl->glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        gl->glBindTexture(GL_TEXTURE_2D, 0);
    }
}

}  // namespace KYVideoEngine::Core
