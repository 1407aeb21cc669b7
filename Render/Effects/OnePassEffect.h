#pragma once

#include <memory>
#include <string>

#include "Render/Effects/EffectQuad.h"
#include "Render/Graph/RenderEffect.h"

namespace KYVideoEngine::Core {

class GLShader;

// The base of the image effects that draw their input once through one
// program of fixed text (contrast, gamma, tint, vignette and the like).
//
// - The program is made in the constructor from the vertex text
//   (effectVertexShader unless a subclass gives another) and the subclass's
//   fragment text, "position" bound to location 0 and "inCoords" to 1, and
//   compiled at its first use; constructing needs no GL context.
// - The copy (the registry's clone for a new owner layer) makes a new
//   program from the same texts and has no vertex buffer: no GL object is
//   ever shared. Subclasses copy their tracks and current values.
// - The destructor deletes the program and the buffer; it runs with the GL
//   context current.
// - draw runs the one-pass sequence of EffectQuad: nothing for an input
//   with texture name 0, otherwise blending off, the program, "flip" and
//   "texture", then setUniforms (the subclass's own uniforms, in its order),
//   the fan, and the arrays and buffer unbound.
// Subclasses set their current values from their tracks in update (at the
// frame stored in the time, ValueTrack::lookup) before calling
// RenderEffect::update, which sizes the output destination.
class OnePassEffect : public RenderEffect {
public:
    ~OnePassEffect() override;

    void draw(GLTexture input, const TimeUnit& time) override;
    // The quad samples through the input's "flip".
    bool readsFlippedInput() const override { return true; }
    // Through a second program of the same text that ends by clearing a
    // pixel that comes out transparent, as the composite would.
    bool drawIntoTarget(GLTexture input, const TimeUnit& time) override;

    // For tests and benchmarks: the program (never null) and the quad's
    // buffer name (0 until the first draw with an input).
    GLShader* shader() const { return mShader.get(); }
    uint32_t quadBuffer() const { return mQuadBuffer.buffer(); }
    const std::string& fragmentSource() const { return mFragmentSource; }

protected:
    OnePassEffect(RenderLayer* owner, std::string fragmentSource);
    OnePassEffect(RenderLayer* owner, std::string vertexSource, std::string fragmentSource);
    OnePassEffect(const OnePassEffect& other);

    // Called with the program in use, after "flip" and "texture" of input.
    virtual void setUniforms(GLShader& shader, GLTexture input) = 0;
    // The fan covers the destination with blending off, once the program
    // has been made (a program that failed draws nothing).
    bool drawCoversDestination(GLTexture input) const override;

private:
    std::string mVertexSource;
    std::string mFragmentSource;
    std::unique_ptr<GLShader> mShader;
    // drawIntoTarget's program, made on its first use.
    std::unique_ptr<GLShader> mIntoTargetShader;
    EffectQuad mQuadBuffer;
};

}  // namespace KYVideoEngine::Core
