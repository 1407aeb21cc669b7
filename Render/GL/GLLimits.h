#pragma once

#include "Render/GL/OpenGLSuite.h"

namespace KYVideoEngine::Core {

// The driver's largest texture width and height (GL_MAX_TEXTURE_SIZE) of
// the current context; 4096, the least any GL driver the engine runs on
// gives, when the table is not loaded or the query answers nothing.
int glMaxTextureSize(OpenGLSuite* gl);

// Holds each side above the driver's largest texture side to it; true when
// one was held. Sides of 0 or less are left as they are. Every texture and
// destination made from a size the engine did not choose (a file's, a
// host's) is held so before any GL call takes the size: drivers misbehave,
// and one crashes, on sizes past their largest.
bool holdTextureSize(OpenGLSuite* gl, int& width, int& height);

}  // namespace KYVideoEngine::Core
