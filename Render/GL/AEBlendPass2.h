#pragma once

#include "Render/Core/Affine.h"
#include "Render/Core/Mat4.h"
#include "Render/Core/Vec2.h"
#include "Render/GL/BlendQuadPass.h"

namespace KYVideoEngine::Core {

// Lays its input texture over a previous texture with one of the blend modes:
// a quad centred on the origin, of setSize, placed by a 4x4 matrix and the
// projection, drawn into the bound target. The output alpha is the input's
// alpha times the opacity, or (with opacity off in the output alpha) the
// input's own alpha.
class AEBlendPass2 : public BlendQuadPass {
public:
    explicit AEBlendPass2(RenderPassOwner* owner);
    // Copies the settings, not the GL objects.
    AEBlendPass2(const AEBlendPass2& other);
    ~AEBlendPass2() override;

    // Full width and height of the quad.
    void setSize(const Vec2& size) { mSize = size; }
    void setTransform(const Affine& affine);
    void setAlpha(float alpha, bool opacityInOutputAlpha);
    void setProjection(const Mat4& projection) { mProjection = projection; }

protected:
    std::string vertexSource(bool withPrevious) const override;
    std::string fragmentSource(bool withPrevious) const override;
    void setUniforms(GLShader& shader) const override;

private:
    bool mOpacityInOutputAlpha = true;
    float mAlpha = 1.0f;
    Mat4 mTransform;
    Mat4 mProjection;
    Vec2 mSize{2.0f, 2.0f};
};

}  // namespace KYVideoEngine::Core
