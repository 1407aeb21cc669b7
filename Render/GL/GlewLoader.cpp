#include <GL/glew.h>

#include "Render/GL/GlewLoader.h"
#include "Render/GL/OpenGLEntryPoints.h"

namespace KYVideoEngine::Core {

bool loadGlewEntryPoints(GLProcedure* entries, size_t count) {
    glewExperimental = GL_TRUE;
    const GLenum result = glewInit();
    // GLEW built for GLX also looks for a GLX display after loading the GL
    // entry points; without one (an EGL context) only that last step fails.
    const bool loaded = result == GLEW_OK || (result == GLEW_ERROR_NO_GLX_DISPLAY && glGetString(GL_VERSION));
    if (!loaded) return false;

        // Inside this file the GL names are GLEW's: its function-pointer variables,
        // and the OpenGL 1.1 functions of the system library itself.
#define KY_GLEW_POINTER(ret, name, params) reinterpret_cast<GLProcedure>(name),
    const GLProcedure glew[] = {KY_OPENGL_ENTRY_POINTS(KY_GLEW_POINTER)};
#undef KY_GLEW_POINTER
    if (count != sizeof(glew) / sizeof(glew[0])) return false;
    for (size_t i = 0; i < count; ++i) entries[i] = glew[i];
    return true;
}

}  // namespace KYVideoEngine::Core
