#pragma once

#include <cstdint>
#include <memory>

#include "Render/Core/Affine.h"
#include "Render/Core/Mat4.h"
#include "Render/Core/Vec2.h"
#include "Render/GL/RenderPass.h"

namespace KYVideoEngine::Core {

class GLShader;

// Lays its input texture over a previous texture with one of the blend modes:
// a quad centred on the origin, of setSize, placed by a 4x4 matrix and the
// projection, drawn into the bound target. The output alpha is the input's
// alpha times the opacity, or (with opacity off in the output alpha) the
// input's own alpha.
class AEBlendPass2 : public RenderPass {
public:
    explicit AEBlendPass2(RenderLayer* owner);
    // Copies the settings, not the GL objects.
    AEBlendPass2(const AEBlendPass2& other);
    ~AEBlendPass2() override;

    void draw(GLTexture input, const TimeUnit& time) override;
    void release() override;
    // Makes the quad's vertex buffer.
    void update(const TimeUnit& time) override;

    void setPreviousTexture(GLTexture texture);
    // A mode outside 0..28 is refused with a warning; the current one stays.
    void setBlendMode(int mode);
    int blendMode() const { return mBlendMode; }
    // Full width and height of the quad.
    void setSize(const Vec2& size) { mSize = size; }
    void setTransform(const Affine& affine);
    void setAlpha(float alpha, bool opacityInOutputAlpha);
    void setProjection(const Mat4& projection) { mProjection = projection; }

private:
    void rebuildShader();
    void deleteGLObjects();

    std::unique_ptr<GLShader> mShader;
    uint32_t mVertexBuffer = 0;
    GLTexture mPreviousTexture;
    int32_t mBlendMode = 0;
    bool mShaderDirty = true;
    bool mOpacityInOutputAlpha = true;
    float mAlpha = 1.0f;
    Mat4 mTransform;
    Mat4 mProjection;
    Vec2 mSize{2.0f, 2.0f};
};

}  // namespace KYVideoEngine::Core
