#pragma once

#include <cstdint>
#include "Render/GL/GLTexture.h"

namespace KYVideoEngine::Core {

class GLShader;

// The full-view quad of an effect and the one-pass draw sequence that every
// image effect follows (several passes of one effect run it once each).
//
// The quad is kFullScreenQuad (QuadGeometry.h): four vertices (x, y, u, v),
// 16 bytes each, (-1, 1, 0, 1), (-1, -1, 0, 0), (1, -1, 1, 0), (1, 1, 1, 1),
// drawn as one triangle fan over the whole viewport. Each instance owns its
// vertex buffer, made on the first bind that has an input and deleted by the
// destructor (with the GL context current); a copy starts without one, so
// an effect's clone never shares GL objects with its source.
//
// Programs come from makeQuadShader (QuadGeometry.h), which binds
// "position" to location 0 and "inCoords" to 1 before the link; they are
// compiled on first use, so constructing an effect needs no GL context.
//
// A draw:
//     if (!mQuadBuffer.bind(*mShader, input)) return;   // texture 0: nothing
//     mShader->setUniform1f("amount", mAmount);          // the effect's own
//     mQuadBuffer.drawAndUnbind(*mShader);
// The program stays in use and the textures stay bound afterwards: the next
// pass sets what it needs.
class EffectQuad {
public:
    EffectQuad() = default;
    EffectQuad(const EffectQuad& other);
    EffectQuad& operator=(const EffectQuad&) = delete;
    ~EffectQuad();

    // Steps up to the effect's uniforms: nothing at all (false) when the
    // input's texture name is 0; else makes the buffer when there is none,
    // turns blending off, uses the program (built on first use), sets the
    // flip uniform to -1 for an input stored bottom-up and 1 otherwise, and
    // binds the input to the sampler "texture" on unit 0.
    bool bind(GLShader& shader, GLTexture input, const char* flipName = "flip");
    // Binds the buffer, points attribute 0 ("position") at offset 0 and 1
    // ("inCoords") at offset 8 with a stride of 16 bytes, draws the four
    // vertices as a fan, disables both arrays and unbinds the buffer.
    void drawAndUnbind(GLShader& shader);

    // Deletes the buffer; the next bind with an input makes it again.
    void release();

    // 0 until the first bind with an input.
    uint32_t buffer() const { return mBuffer; }

private:
    uint32_t mBuffer = 0;
};

// The flip uniform for an input: -1 when its rows are stored bottom-up.
inline float flipOf(GLTexture texture) {
    return texture.isFlipped() ? -1.0f : 1.0f;
}

}  // namespace KYVideoEngine::Core
