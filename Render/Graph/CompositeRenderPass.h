#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Render/Core/Mat4.h"
#include "Render/Core/Vec2.h"
#include "Render/Core/Vec3.h"
#include "Render/GL/BlendModes.h"
#include "Render/GL/GLTexture.h"
#include "Render/GL/PixelRect.h"
#include "Render/GL/PolylineMesh.h"
#include "Render/GL/RenderPass.h"

namespace KYVideoEngine::Core {

class FullScreenRenderPass;
class GLShader;
class RenderLayer;

// Composites one layer's finished picture into its composition: a quad
// placed by the layer's matrix (and the camera for 3D layers), sampled with
// one of four filters, its alpha multiplied by the opacity and a track
// matte, optionally limited to a stencil mask, blended over the picture so
// far with one of the 29 blend modes. Every audio-video layer owns one and
// sets it up before each frame; it draws into whatever target is bound. Its
// own size stays 0 (the owner's).
//
// What a draw costs follows what the layer covers: the composition says,
// through the below mode, where the picture below the layer lies, and the
// pass reads it only within the quad's padded bounds, or not at all where
// fixed-function blending gives the same result.
class CompositeRenderPass : public RenderPass {
public:
    static constexpr int32_t kBlendModeCount = Core::kBlendModeCount;
    static constexpr int32_t kResampleModeCount = 4;

    // Where the picture below the layer lies when the pass draws.
    enum class BelowMode {
        // The input is the picture so far and the bound target was cleared:
        // the whole input is copied into the target first, unless the quad
        // covers it (the full-copy path, and the one every peel uses).
        CopyInput,
        // The bound target already holds the picture so far; the input is an
        // upright scratch texture of the target's size, into which the
        // picture is copied within the quad's padded bounds before the quad
        // reads it. An empty input means the target is still clear.
        ReadTargetByRect,
        // The bound target gathers premultiplied colour: the layer is laid
        // over it by fixed-function blending and nothing below is read (the
        // input is ignored). Only where canBlendOverTarget holds; otherwise
        // the draw draws nothing and warns once.
        BlendOverTarget,
    };

    CompositeRenderPass(RenderLayer* owner, int32_t blendMode, int32_t matteMode, int32_t width,
                        int32_t height, bool screenSpaceSampling);
    ~CompositeRenderPass() override;
    CompositeRenderPass(const CompositeRenderPass&) = delete;
    CompositeRenderPass& operator=(const CompositeRenderPass&) = delete;

    // Deletes the programs, the copy pass and the quad geometry (the vertex
    // buffer stays); the next frame makes them again.
    void release() override;
    // Makes the plain copy pass of the input.
    void update(const TimeUnit& time) override;
    // Composites the source texture into the bound target over the input
    // (the composition's picture so far, or empty).
    void draw(GLTexture input, const TimeUnit& time) override;

    // The setters below that shape the shader's text mark it for a rebuild,
    // only when the value changes. A blend mode outside 0..28 or a resample
    // mode outside 0..3 is refused and the previous mode kept, with one
    // warning until another bad value comes.
    // The resample mode is 0 whatever is asked while the owner's root has
    // resampling switched off.
    void setResampleMode(int32_t mode);
    void setBlendMode(int32_t mode);
    void setMatteMode(int32_t mode);
    void setScreenSpaceSampling(bool enabled);
    void setApplyOpacity(bool enabled);
    // Marks only when the texture switches between none (0) and some.
    void setLastDepthTexture(uint32_t texture);
    // Ignored while the matte mode is 0.
    void setMatteTexture(GLTexture texture);
    void setMatteAlpha(float alpha) { mMatteAlpha = alpha; }
    // Stores the inverse of the matte layer's matrix; a near-zero scale on
    // an axis (below 1e-5) hides the matte.
    void setMatteTransform(const Mat4& m);
    void setMatteSize(const Vec2& size) { mMatteSize = size; }
    void setCamera(const Mat4& m) { mCamera = m; }
    void setTransform(const Mat4& m) { mTransform = m; }
    void setProjection(const Mat4& m) { mProjection = m; }
    void setSourceTexture(GLTexture texture) { mSourceTexture = texture; }
    void setAlpha(float alpha) { mAlpha = alpha; }
    // 0 means the owner's scaled size.
    void setSourceSize(int width, int height);
    void setDetectRotation(bool enabled) { mDetectRotation = enabled; }
    void setStencilTest(bool enabled) { mStencilTest = enabled; }
    // With the stencil test on, draws where the stencil buffer is 0 instead:
    // outside the shape of an inverted mask.
    void setStencilInverted(bool inverted) { mStencilInverted = inverted; }

    // The layer composited, or null.
    RenderLayer* owner() const;

    int32_t blendMode() const { return mBlendMode; }
    int32_t matteMode() const { return mMatteMode; }
    int32_t resampleMode() const { return mResampleMode; }
    bool screenSpaceSampling() const { return mScreenSpaceSampling; }
    bool applyOpacity() const { return mApplyOpacity; }
    uint32_t lastDepthTexture() const { return mLastDepthTexture; }
    GLTexture matteTexture() const { return mMatteTexture; }
    float matteAlpha() const { return mMatteAlpha; }
    const Mat4& matteTransform() const { return mMatteTransform; }
    bool isMatteHidden() const { return mMatteHidden; }
    const Vec2& matteSize() const { return mMatteSize; }
    const Mat4& camera() const { return mCamera; }
    const Mat4& transform() const { return mTransform; }
    const Mat4& projection() const { return mProjection; }
    GLTexture sourceTexture() const { return mSourceTexture; }
    float alpha() const { return mAlpha; }
    int sourceWidth() const { return mSourceWidth; }
    int sourceHeight() const { return mSourceHeight; }
    bool detectRotation() const { return mDetectRotation; }
    bool stencilTest() const { return mStencilTest; }
    bool stencilInverted() const { return mStencilInverted; }
    // Whether a setting shaping the programs changed since the last draw:
    // the next draw builds its program again.
    bool isShaderDirty() const { return mShaderDirty; }
    // Draws that copied the whole input under the quad first (a quad that
    // covers the whole composition skips the copy).
    uint64_t inputCopyCount() const { return mInputCopies; }

    // CopyInput until set; the composition sets it before each layer draw.
    void setBelowMode(BelowMode mode) { mBelowMode = mode; }
    BelowMode belowMode() const { return mBelowMode; }
    // Whether the layer's result over the picture below is the plain
    // premultiplied "over" of its colour: Normal blend, applying its
    // opacity, no adjustment layer, no peel.
    bool canBlendOverTarget() const;
    // The region of the bound target the last draw could change: the
    // projected quad (with its edge fringe) padded by a pixel for filtering
    // and clipped to the viewport; the whole viewport when a corner lies
    // behind the camera.
    const PixelRect& lastDrawBounds() const { return mLastDrawBounds; }
    // What the last draw copied of the picture below: the whole viewport for
    // a full copy, its bounds for a copy by rectangle, empty for none.
    const PixelRect& lastCopyBounds() const { return mLastCopyBounds; }
    // Draws that copied the picture below within their bounds.
    uint64_t rectCopyCount() const { return mRectCopies; }

    // Whether the quad, placed by projection * camera * transform, covers the
    // whole viewport of the owner's composition (within a fraction of a pixel).
    bool coversViewport() const;
    // Whether camera * transform turns the quad about any axis.
    bool isRotated() const;
    // Inside, or within a quarter pixel of an edge.
    static bool pointInPolygon(const std::vector<Vec2>& polygon, const Vec2& point);
    // The programs' text for the current settings and owner.
    std::string buildVertexShader() const;
    std::string buildFragmentShader() const;

private:
    bool ownerIs3D() const;
    bool ownerIsAdjustment() const;
    // The owner's composition's scaled size (the owner's own without one).
    Vec2 viewportSize() const;
    Vec2 quadSize() const;
    void updateVertexData(bool withFringe);
    // The quad's corners as the vertex program has them before its
    // matrices, and the product of those matrices.
    Mat4 placedCorners(Vec3 (&corners)[4]) const;
    // The bounds of the quad in the bound viewport's window coordinates.
    PixelRect targetBounds(bool withFringe) const;
    void copyBelowWithinBounds(GLTexture scratch);
    // The program for the current settings and whether there is a picture
    // so far, built when missing.
    GLShader& shaderFor(GLTexture input);
    void dropShaders();
    void setUniforms(GLShader& shader, GLTexture input);
    void drawStrip(GLShader& shader, const std::vector<float>& vertices);
    bool mDetectRotation = true;
    bool mShaderDirty = true;
    int32_t mSourceWidth = 0;
    int32_t mSourceHeight = 0;
    GLTexture mPreviousTexture;
    bool mStencilTest = false;
    bool mStencilInverted = false;
    bool mMatteHidden = false;
    bool mApplyOpacity = true;
    float mAlpha = 1.0f;
    Mat4 mCamera;
    Mat4 mTransform;
    Mat4 mProjection;
    // Without and with a picture so far under the quad, and premultiplied
    // for blending over the target.
    std::unique_ptr<GLShader> mShaders[3];
    int32_t mBlendMode;
    Vec2 mMatteSize{0.0f, 0.0f};
    Mat4 mMatteTransform;
    float mMatteAlpha = 1.0f;
    GLTexture mMatteTexture;
    GLTexture mSourceTexture;
    uint32_t mLastDepthTexture = 0;
    uint32_t mVertexBuffer = 0;
    int32_t mMatteMode;
    int32_t mResampleMode = 0;
    // Plain copy of the input under the quad; made by the first update.
    std::unique_ptr<FullScreenRenderPass> mCopyPass;
    bool mScreenSpaceSampling;
    PolylineMesh mEdgeMesh;
    std::vector<Vec2> mQuadCorners;
    std::vector<Vec3> mCornerAttributes;
    std::vector<float> mVertexData;
    uint64_t mInputCopies = 0;
    uint64_t mRectCopies = 0;
    BelowMode mBelowMode = BelowMode::CopyInput;
    PixelRect mLastDrawBounds;
    PixelRect mLastCopyBounds;
    bool mOverTargetRefusalReported = false;
    // The last bad values refused (0: none yet), warned about once.
    int32_t mRefusedBlendMode = 0;
    int32_t mRefusedResampleMode = 0;
};

}  // namespace KYVideoEngine::Core
