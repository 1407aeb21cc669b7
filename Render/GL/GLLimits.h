#pragma once

#include "Render/GL/OpenGLSuite.h"

namespace KYVideoEngine::Core {

// The driver's largest texture width and height (GL_MAX_TEXTURE_SIZE) of
// the current context; 4096, the least any GL driver the engine runs on
// gives, when the table is not loaded or the query answers nothing.
int glMaxTextureSize(OpenGLSuite* gl);

}  // namespace KYVideoEngine::Core
