#pragma once

#include <cstdint>
#include <memory>

#include "Render/Core/Color.h"
#include "Render/GL/RenderPass.h"

namespace KYVideoEngine::Core {

class GLShader;

// Draws one texture over a whole target with a screen-filling quad: into the
// bound framebuffer, or into an external target (a texture or a framebuffer
// the host gave the engine), as a plain copy or composited over a background
// colour, with an optional vertical flip. Leaves GL_BLEND disabled.
class FullScreenRenderPass : public RenderPass {
public:
    // targetTexture 0 and targetFbo -1: no external target.
    explicit FullScreenRenderPass(RenderPassOwner* owner, bool flip = false, int targetTexture = 0,
                                  int targetFbo = -1);
    ~FullScreenRenderPass() override;
    FullScreenRenderPass(const FullScreenRenderPass&) = delete;
    FullScreenRenderPass& operator=(const FullScreenRenderPass&) = delete;

    void draw(GLTexture input, const TimeUnit& time) override;
    // The external destination when there is an external target.
    GLRenderDestination* destination() override;
    void release() override;
    // Makes the external destination when there is an external target.
    void update(const TimeUnit& time) override;
    // The target texture when there is one, else the external destination's
    // texture, else the base's.
    GLTexture outputTexture() const override;

    bool hasExternalTarget() const { return mTargetTexture != 0 || mTargetFbo >= 0; }
    // Also after the external destination exists: it then draws into the new
    // texture (not owned), attached at its next bind.
    void setTargetTexture(int texture);
    int targetTexture() const { return mTargetTexture; }
    bool isFlipped() const { return mFlip; }
    // Takes effect at the next draw (an export turns the picture over so
    // that its rows read back top first).
    void setFlip(bool flip) { mFlip = flip; }
    void setBackgroundColor(const Color& color) { mBackgroundColor = color; }
    void setPlainCopy(bool plainCopy) { mPlainCopy = plainCopy; }
    bool isPlainCopy() const { return mPlainCopy; }
    // Draw into the bound framebuffer even when there is an external target.
    void setUseCurrentTarget(bool useCurrentTarget) { mUseCurrentTarget = useCurrentTarget; }

private:
    GLShader& shaderForMode();
    void ensureExternalDestination();
    void deleteGLObjects();

    Color mBackgroundColor{0.0f, 0.0f, 0.0f, 0.0f};
    // Both programs are kept once built, so switching the mode every frame
    // (as an output pass drawing to a texture first does) never recompiles.
    std::unique_ptr<GLShader> mCopyShader;
    std::unique_ptr<GLShader> mCompositeShader;
    GLRenderDestination* mExternalDestination = nullptr;
    uint32_t mVertexBuffer = 0;
    int32_t mTargetTexture = 0;
    int32_t mTargetFbo = -1;
    bool mFlip = false;
    bool mUseCurrentTarget = false;
    bool mPlainCopy = false;
};

}  // namespace KYVideoEngine::Core
