/*
 * Supplies the vertex shader, uniform setup and draw call shared by mesh warps. A caller builds a
 * program from the vertex source, sets the uniforms, binds its vertex buffer and then draws. The
 * vertex layout ties the parts together: the shader's attributes, the stride and the byte offsets
 * must agree.
 */
#include "Render/Effects/WarpProgram.h"

#include "Render/Core/Mat4.h"
#include "Render/Effects/EffectQuad.h"
#include "Render/GL/GLShader.h"
#include "Render/GL/OpenGLSuite.h"

namespace KYVideoEngine::Core {

std::string warpVertexShader(bool lowpFlip) {
    // The first piece is made a std::string so that + joins text. In the flip line, t q = 0.5 with
    // q = 2 becomes 1.5 for flip -1, so dividing by q later turns t from 0.25 into 0.75.
    return std::string(
               "attribute vec2 position;\n"
               "attribute vec4 inCoords;\n"
               "uniform highp vec2 viewPort;\n"
               "uniform vec2 offset;\n"
               "uniform mat4 projection;\n"
               "uniform ") +
           (lowpFlip ? "lowp " : "") +
           "float flip;\n"
           "varying vec4 textureCoords;\n"
           "void main() {\n"
           "    vec2 vertex = vec2(position.x - viewPort.x * 0.5 + offset.x,\n"
           "                       viewPort.y * 0.5 - position.y + offset.y);\n"
           "    gl_Position = projection * vec4(vertex, 0.0, 1.0);\n"
           "    textureCoords = vec4(inCoords.x, inCoords.y * sign(flip) + step(flip, 0.0) * inCoords.z,\n"
           "                         inCoords.z, inCoords.w);\n"
           "}\n";
}

void setWarpUniforms(GLShader& shader, GLTexture input, const Vec2& scaledOrigin, const Vec2i& viewSize,
                     const Mat4& projection) {
    // Uniform calls act on the program in use, so this comes first.
    shader.use();
    // The shader's y points up, hence the minus sign: an origin 20 pixels down lowers the vertices
    // by 20.
    shader.setUniform2f("offset", scaledOrigin.x(), -scaledOrigin.y());
    shader.setUniform1f("flip", flipOf(input));
    shader.setUniformMatrix4fv("projection", projection.data(), 1);
    shader.setUniform2f("viewPort", static_cast<float>(viewSize.x()), static_cast<float>(viewSize.y()));
    shader.setTexture("texture", GL_TEXTURE_2D, input.id(), 0);
}

void drawWarpVertices(GLShader& shader, uint32_t mode, size_t vertexCount) {
    OpenGLSuite* gl = readyOpenGLSuite();
    if (!gl || vertexCount == 0) return;
    constexpr int kStride = static_cast<int>(kWarpVertexFloats * sizeof(float));
    // The null pointer is an offset into the bound buffer, not an address.
    shader.setAttribPointer2f(0, nullptr, kStride);
    shader.setAttribPointer4f(1, reinterpret_cast<const void*>(2 * sizeof(float)), kStride);
    gl->glDrawArrays(mode, 0, static_cast<GLsizei>(vertexCount));
    shader.disableAttrib(0);
    shader.disableAttrib(1);
}

}  // namespace KYVideoEngine::Core
