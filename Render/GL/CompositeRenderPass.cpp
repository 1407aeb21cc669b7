/*
 * Keeps the settings of a compositing pass and the lifetime of its GL objects. Setters for modes
 * and switches mark the program dirty only on a real change, so repeating a setting costs no
 * rebuild; the matte texture, matte transform and source size are stored without touching the
 * program. The matte mode has to be set before the matte texture, which is ignored while the mode
 * is 0.
 */
#include "Render/GL/CompositeRenderPass.h"

#include <cmath>

#include "Render/GL/FullScreenRenderPass.h"
#include "Render/GL/GLShader.h"
#include "Render/GL/OpenGLSuite.h"
#include "Render/Graph/RenderLayer.h"
#include "Render/Graph/RenderManager.h"
#include "Render/log/corelog.h"

namespace KYVideoEngine::Core {

CompositeRenderPass::CompositeRenderPass(RenderLayer* owner, int32_t blendMode, int32_t matteMode,
                                         int32_t width, int32_t height, bool screenSpaceSampling)
    : RenderPass(owner, false, width, height),
      mBlendMode(blendMode),
      mMatteMode(matteMode),
      mScreenSpaceSampling(screenSpaceSampling) {}

CompositeRenderPass::~CompositeRenderPass() {
    mShader.reset();
    mCopyPass.reset();
    if (mVertexBuffer != 0) {
        if (OpenGLSuite* gl = readyOpenGLSuite()) gl->glDeleteBuffers(1, &mVertexBuffer);
    }
}

void CompositeRenderPass::release() {
    RenderPass::release();
    mCopyPass.reset();
    mShader.reset();
    mEdgeMesh.clear();
    mQuadCorners.clear();
    mCornerAttributes.clear();
    mVertexData.clear();
    mShaderDirty = true;
}

void CompositeRenderPass::setResampleMode(int32_t mode) {
    if (mode < 0 || mode >= kResampleModeCount) {
        // Refused here, so that a bad template costs one line instead of a
        // failed shader build on every frame.
        logWarn("CompositeRenderPass: resample mode %d is out of range, keeping %d", mode, mResampleMode);
        return;
    }
    RenderLayer* layer = owner();
    RenderManager* root = layer ? layer->rootManager() : nullptr;
    // With resampling switched off at the root, a valid mode becomes 0 before the comparison
    // below, so asking for another mode while 0 is set leaves the program alone. A pass without a
    // layer or root keeps the mode asked for.
    if (root && !root->resamplingEnabled()) mode = 0;
    if (mode == mResampleMode) return;
    mResampleMode = mode;
    mShaderDirty = true;
}

void CompositeRenderPass::setBlendMode(int32_t mode) {
    if (mode < 0 || mode >= kBlendModeCount) {
        logWarn("CompositeRenderPass: blend mode %d is out of range, keeping %d", mode, mBlendMode);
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

void CompositeRenderPass::setApplyOpacity(bool enabled) {
    if (enabled == mApplyOpacity) return;
    mApplyOpacity = enabled;
    mShaderDirty = true;
}

void CompositeRenderPass::setLastDepthTexture(uint32_t texture) {
    // The program depends only on whether there is a depth texture: 0 to 4 marks it dirty, 4 to 9
    // just swaps the name.
    if ((texture == 0) != (mLastDepthTexture == 0)) mShaderDirty = true;
    mLastDepthTexture = texture;
}

void CompositeRenderPass::setMatteTexture(GLTexture texture) {
    if (mMatteMode != 0) mMatteTexture = texture;
}

// Stores the inverse of m. An axis column shorter than 1e-5 marks the matte hidden: a scale of (0,
// 1, 1) gives a first column of length 0. The flag is cleared first, so a later matrix with usable
// axes lifts it again.
void CompositeRenderPass::setMatteTransform(const Mat4& m) {
    mMatteHidden = false;
    for (int column = 0; column < 3 && !mMatteHidden; ++column) {
        const float x = m[4 * column], y = m[4 * column + 1], z = m[4 * column + 2];
        if (std::sqrt(x * x + y * y + z * z) < 1e-5f) mMatteHidden = true;
    }
    // A singular matrix has no inverse; the identity takes its place, so the transform of an
    // earlier call does not linger.
    if (!Mat4::invert(m, mMatteTransform)) mMatteTransform.setIdentity();
}

void CompositeRenderPass::setSourceSize(int width, int height) {
    mSourceWidth = width;
    mSourceHeight = height;
}

}  // namespace KYVideoEngine::Core
