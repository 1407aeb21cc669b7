/*
 * Copies framebuffer pixels with glCopyTexSubImage2D, which needs the texture's storage to exist
 * already; x and y serve both as texture offset and as framebuffer corner.
 */
#include "Render/GL/TargetRegionCopy.h"

#include "Render/GL/OpenGLSuite.h"

namespace KYVideoEngine::Core {

void copyTargetRegion(uint32_t texture, const PixelRect& region) {
    OpenGLSuite* gl = readyOpenGLSuite();
    if (!gl || texture == 0 || region.isEmpty()) return;
    gl->glActiveTexture(GL_TEXTURE0);
    gl->glBindTexture(GL_TEXTURE_2D, texture);
    gl->glCopyTexSubImage2D(GL_TEXTURE_2D, 0, region.x, region.y, region.x, region.y, region.width,
                            region.height);
    gl->glBindTexture(GL_TEXTURE_2D, 0);
}

}  // namespace KYVideoEngine::Core
