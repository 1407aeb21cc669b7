#pragma once

#include <cstddef>

namespace KYVideoEngine::Core {

using GLProcedure = void (*)();

// Initialises GLEW for the current context and writes GLEW's pointer of every
// entry of KY_OPENGL_ENTRY_POINTS, in order, into entries (count must match).
// Under EGL, glewInit answers GLEW_ERROR_NO_GLX_DISPLAY after loading the
// entry points; that counts as success when GL_VERSION answers.
bool loadGlewEntryPoints(GLProcedure* entries, size_t count);

}  // namespace KYVideoEngine::Core
