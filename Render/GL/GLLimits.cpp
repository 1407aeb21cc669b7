#include "Render/GL/GLLimits.h"

namespace KYVideoEngine::Core {

int glMaxTextureSize(OpenGLSuite* gl) {
    constexpr GLint kFallback = 4096;
    if (!gl || !gl->isLoaded()) return kFallback;
    GLint size = 0;
    gl->glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
    return size > 0 ? size : kFallback;
}

}  // namespace KYVideoEngine::Core
