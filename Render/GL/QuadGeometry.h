#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace KYVideoEngine::Core {

class GLShader;

// The four-vertex quads of the texture passes: each vertex is a position
// (x, y) and a texture coordinate (u, v), 16 bytes; "position" is attribute 0
// and "inCoords" attribute 1.

// A plain copy of the sampler "texture" over such a quad; the uniform "flip"
// below 0 reads the texture upside down.
extern const char* const kQuadCopyVertexSource;
extern const char* const kQuadCopyFragmentSource;

// The whole target as a fan, texture coordinates upright.
inline constexpr float kFullScreenQuad[16] = {-1, 1, 0, 1, -1, -1, 0, 0, 1, -1, 1, 0, 1, 1, 1, 1};

// A GL_STATIC_DRAW array buffer of 4 vertices of 4 floats (64 bytes); 0 when
// the GL table is not loaded. The array-buffer binding is left at 0.
uint32_t createQuadBuffer(const float (&vertices)[16]);
void deleteQuadBuffer(uint32_t& buffer);
// A program from the sources with "position" bound to 0 and "inCoords" to 1,
// as drawQuad feeds them; built on its first use.
std::unique_ptr<GLShader> makeQuadShader(std::string vertexSource, std::string fragmentSource);
// Draws the buffer's four vertices with the shader in use (GL_TRIANGLE_FAN or
// GL_TRIANGLE_STRIP), then disables both attributes and unbinds the buffer.
void drawQuad(GLShader& shader, uint32_t buffer, uint32_t mode);

}  // namespace KYVideoEngine::Core
