#pragma once

#include <cstdint>

#include "Render/Core/Affine.h"
#include "Render/Core/Mat4.h"
#include "Render/GL/BlendQuadPass.h"

namespace KYVideoEngine::Core {

// Lays its input texture over a previous texture with one of the blend modes:
// a quad of setSize pixels, placed by a 2-D affine matrix in a pixel space of
// the viewport's size (origin top-left, y down), drawn into the bound target.
// Without a previous texture the input is drawn as it is, times alpha.
class AEBlendPass : public BlendQuadPass {
public:
    explicit AEBlendPass(RenderPassOwner* owner);
    // Copies the settings, not the GL objects.
    AEBlendPass(const AEBlendPass& other);
    ~AEBlendPass() override;

    void setSize(int width, int height);
    void setViewport(int width, int height);
    void setAffine(const Affine& affine) { mAffine = affine; }
    void setAlpha(float alpha) { mAlpha = alpha; }
    void setProjection(const Mat4& projection) { mProjection = projection; }
    const Mat4& projection() const { return mProjection; }

protected:
    std::string vertexSource(bool withPrevious) const override;
    std::string fragmentSource(bool withPrevious) const override;
    void setUniforms(GLShader& shader) const override;

private:
    float mAlpha = 1.0f;
    Affine mAffine;
    Mat4 mProjection;
    int32_t mQuadWidth = 1;
    int32_t mQuadHeight = 1;
    int32_t mViewportWidth = 0;
    int32_t mViewportHeight = 0;
};

}  // namespace KYVideoEngine::Core
