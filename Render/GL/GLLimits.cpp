/*
 * Asks the driver for its largest texture side, taking 4096 when no suite is loaded or the answer
 * is not positive.
 */
#include "Render/GL/GLLimits.h"

#include <algorithm>

namespace KYVideoEngine::Core {

int glMaxTextureSize(OpenGLSuite* gl) {
    constexpr GLint kFallback = 4096;
    if (!gl || !gl->isLoaded()) return kFallback;
    GLint size = 0;
    gl->glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
    return size > 0 ? size : kFallback;
}

// Each side is cut on its own, so the proportions can change: with a limit of 8192, 10000 x 2000
// becomes 8192 x 2000.
bool holdTextureSize(OpenGLSuite* gl, int& width, int& height) {
    const int limit = glMaxTextureSize(gl);
    if (width <= limit && height <= limit) return false;
    width = std::min(width, limit);
    height = std::min(height, limit);
    return true;
}

}  // namespace KYVideoEngine::Core
