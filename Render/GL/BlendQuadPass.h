#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Render/GL/RenderPass.h"

namespace KYVideoEngine::Core {

class GLShader;

// What the blend passes share: the input drawn as a quad into the bound
// target, laid over an optional previous texture with one of the blend
// modes. The program is made from the subclass's sources, again when the
// blend mode changes, when a previous texture appears or goes, and when the
// subclass marks it dirty; the quad's vertex buffer is made on update.
class BlendQuadPass : public RenderPass {
public:
    ~BlendQuadPass() override;

    void draw(GLTexture input, const TimeUnit& time) override;
    void release() override;
    // Makes the quad's vertex buffer.
    void update(const TimeUnit& time) override;

    void setPreviousTexture(GLTexture texture);
    // A mode outside 0..28 is refused with a warning; the current one stays.
    void setBlendMode(int mode);
    int blendMode() const { return mBlendMode; }

protected:
    // name: the pass's name in log lines. quad: the pass's four vertices, kept
    // by reference.
    BlendQuadPass(RenderPassOwner* owner, const char* name, const float (&quad)[16]);
    // Copies the settings, not the GL objects.
    BlendQuadPass(const BlendQuadPass& other);

    bool hasPreviousTexture() const { return mPreviousTexture.id() != 0; }
    // Something compiled into the program changed: it is made again on the
    // next draw.
    void markShaderDirty() { mShaderDirty = true; }

    virtual std::string vertexSource(bool withPrevious) const = 0;
    virtual std::string fragmentSource(bool withPrevious) const = 0;
    // The placement and opacity uniforms, with the program in use.
    virtual void setUniforms(GLShader& shader) const = 0;

    // The GLSL both kinds of program are made of, with the names draw()
    // binds: "texture" and "previousTexture", their orientations
    // "flip_source" and "flip_previous".
    // A vertex program: declarations before main(), whose placement computes
    // vec4 vertex; the texture coordinates follow the input's orientation and
    // "location" hands the position to the previous texture's lookup.
    static std::string vertexProgram(bool withPrevious, const std::string& declarations,
                                     const std::string& placement);
    // The fragment program's declarations, the blend function and the start
    // of main() with the input's colour in sourceColor.
    static std::string fragmentHead(bool withPrevious, int mode);
    // The previous texture's colour under the pixel (previousColor) and the
    // alpha of the input laid over it (frag_alpha).
    static const char* samplePrevious();
    // The input's colour blended over the previous one, as vec3 color.
    static std::string compositeColor(int mode);

private:
    void rebuildShader();
    void deleteGLObjects();

    const char* mName;
    const float (*mQuad)[16];
    std::unique_ptr<GLShader> mShader;
    uint32_t mVertexBuffer = 0;
    GLTexture mPreviousTexture;
    int32_t mBlendMode = 0;
    bool mShaderDirty = true;
};

}  // namespace KYVideoEngine::Core
