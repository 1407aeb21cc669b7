/*
 * Splits a quad draw in two so that an effect can set its own uniforms in between. drawAndUnbind
 * relies on a bind that returned true, which makes the buffer and puts the program in use.
 */
#include "Render/Effects/EffectQuad.h"

#include "Render/GL/GLShader.h"
#include "Render/GL/OpenGLSuite.h"
#include "Render/GL/QuadGeometry.h"

namespace KYVideoEngine::Core {

EffectQuad::EffectQuad(const EffectQuad& /*other*/) {}

EffectQuad::~EffectQuad() {
    deleteQuadBuffer(mBuffer);
}

void EffectQuad::release() {
    deleteQuadBuffer(mBuffer);
}

bool EffectQuad::bind(GLShader& shader, GLTexture input, const char* flipName) {
    if (input.id() == 0) return false;
    OpenGLSuite* gl = readyOpenGLSuite();
    if (!gl) return false;
    if (mBuffer == 0) mBuffer = createQuadBuffer(kFullScreenQuad);
    gl->glDisable(GL_BLEND);
    // Comes before the uniform calls, which act on the program in use.
    shader.use();
    shader.setUniform1f(flipName, flipOf(input));
    shader.setTexture("texture", GL_TEXTURE_2D, input.id(), 0);
    return true;
}

void EffectQuad::drawAndUnbind(GLShader& shader) {
    drawQuad(shader, mBuffer, GL_TRIANGLE_FAN);
}

}  // namespace KYVideoEngine::Core
