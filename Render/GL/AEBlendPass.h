#pragma once

#include <cstdint>
#include <memory>

#include "Render/Core/Affine.h"
#include "Render/Core/Mat4.h"
#include "Render/GL/RenderPass.h"

namespace KYVideoEngine::Core {

class GLShader;

// Lays its input texture over a previous texture with one of the blend modes:
// a quad of setSize pixels, placed by a 2-D affine matrix in a pixel space of
// the viewport's size (origin top-left, y down), drawn into the bound target.
// Without a previous texture the input is drawn as it is, times alpha.
class AEBlendPass : public RenderPass {
public:
    explicit AEBlendPass(RenderLayer* owner);
    // Copies the settings, not the GL objects.
    AEBlendPass(const AEBlendPass& other);
    ~AEBlendPass() override;

    void draw(GLTexture input, const TimeUnit& time) override;
    void release() override;
    // Makes the quad's vertex buffer.
    void update(const TimeUnit& time) override;

    void setPreviousTexture(GLTexture texture);
    // A mode outside 0..28 is refused with a warning; the current one stays.
    void setBlendMode(int mode);
    int blendMode() const { return mBlendMode; }
    void setSize(int width, int height);
    void setViewport(int width, int height);
    void setAffine(const Affine& affine) { mAffine = affine; }
    void setAlpha(float alpha) { mAlpha = alpha; }
    void setProjection(const Mat4& projection) { mProjection = projection; }
    const Mat4& projection() const { return mProjection; }

private:
    void rebuildShader();
    void deleteGLObjects();

    std::unique_ptr<GLShader> mShader;
    uint32_t mVertexBuffer = 0;
    GLTexture mPreviousTexture;
    int32_t mBlendMode = 0;
    bool mShaderDirty = true;
    float mAlpha = 1.0f;
    Affine mAffine;
    Mat4 mProjection;
    int32_t mQuadWidth = 1;
    int32_t mQuadHeight = 1;
    int32_t mViewportWidth = 0;
    int32_t mViewportHeight = 0;
};

}  // namespace KYVideoEngine::Core
