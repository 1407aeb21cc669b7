/*
 * Shared helpers for passes that draw one textured quad: shader sources, vertex buffers and the
 * draw itself. A pass makes a buffer and a program once, keeps both, and calls drawQuad() with
 * that program in use and its uniforms set. Attribute slots 0 and 1 tie makeQuadShader() to
 * drawQuad().
 */
#include "Render/GL/QuadGeometry.h"

#include <utility>

#include "Render/GL/GLShader.h"
#include "Render/GL/OpenGLSuite.h"

namespace KYVideoEngine::Core {

// With flip 1 the v coordinate is unchanged; with -1 it becomes 1 - v, so 0.25 reads 0.75. A flip
// of 0 would give v = 1 everywhere.
const char* const kQuadCopyVertexSource =
    "attribute vec2 position;\n attribute vec2 inCoords;\n varying vec2 textureCoords;\n uniform float "
    "flip;\n"
    "void main(){gl_Position = vec4(position, 0.0, 1.0); textureCoords = vec2(inCoords.x, inCoords.y * "
    "sign(flip) + step(flip, 0.0));}";

const char* const kQuadCopyFragmentSource =
    "varying vec2 textureCoords;\nuniform sampler2D texture;\nvoid main(){\n   gl_FragColor = "
    "texture2D(texture, textureCoords);\n}";

uint32_t createQuadBuffer(const float (&vertices)[16]) {
    OpenGLSuite* gl = readyOpenGLSuite();
    if (!gl) return 0;
    GLuint buffer = 0;
    gl->glGenBuffers(1, &buffer);
    gl->glBindBuffer(GL_ARRAY_BUFFER, buffer);
    gl->glBufferData(GL_ARRAY_BUFFER, sizeof(vertices), vertices, GL_STATIC_DRAW);
    gl->glBindBuffer(GL_ARRAY_BUFFER, 0);
    return buffer;
}

// Zeroing the caller's name makes a second call harmless and lets the owner's test for 0 create a
// new buffer.
void deleteQuadBuffer(uint32_t& buffer) {
    if (buffer == 0) return;
    if (OpenGLSuite* gl = readyOpenGLSuite()) gl->glDeleteBuffers(1, &buffer);
    buffer = 0;
}

std::unique_ptr<GLShader> makeQuadShader(std::string vertexSource, std::string fragmentSource) {
    auto shader = std::make_unique<GLShader>(std::move(vertexSource), std::move(fragmentSource));
    shader->bindAttribute("position", 0);
    shader->bindAttribute("inCoords", 1);
    return shader;
}

void drawQuad(GLShader& shader, uint32_t buffer, uint32_t mode) {
    OpenGLSuite* gl = readyOpenGLSuite();
    if (!gl || shader.program() == 0) return;
    constexpr int kStride = 4 * sizeof(float);
    gl->glBindBuffer(GL_ARRAY_BUFFER, buffer);
    shader.setAttribPointer2f(0, nullptr, kStride);
    // With an array buffer bound, the pointer is a byte offset: u and v start 8 bytes into each
    // 16-byte vertex.
    shader.setAttribPointer2f(1, reinterpret_cast<const void*>(2 * sizeof(float)), kStride);
    gl->glDrawArrays(mode, 0, 4);
    shader.disableAttrib(0);
    shader.disableAttrib(1);
    gl->glBindBuffer(GL_ARRAY_BUFFER, 0);
}

}  // namespace KYVideoEngine::Core
