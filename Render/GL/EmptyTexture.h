#pragma once

#include <cstdint>

#include "Render/GL/OpenGLSuite.h"

namespace KYVideoEngine::Core {

// A new 2-D texture of the size without contents, for drawing into: storage
// of the formats, the filter for both minifying and magnifying, clamped to
// the edge. The 2-D binding of the active unit is left at 0. A side past the
// driver's largest texture is held to it, with a warning.
uint32_t createEmptyTexture(OpenGLSuite* gl, int width, int height, GLint internalFormat = GL_RGBA,
                            GLenum format = GL_RGBA, GLenum type = GL_UNSIGNED_BYTE,
                            GLint filter = GL_LINEAR);

}  // namespace KYVideoEngine::Core
