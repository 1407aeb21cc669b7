/*
 * Creates a texture name, sets its sampling state and allocates level 0 without pixel data, so the
 * contents are undefined until something is drawn or cleared into it. The caller owns the returned
 * name.
 */
#include "Render/GL/EmptyTexture.h"

#include "Render/GL/GLLimits.h"
#include "Render/log/corelog.h"

namespace KYVideoEngine::Core {

uint32_t createEmptyTexture(OpenGLSuite* gl, int width, int height, GLint internalFormat, GLenum format,
                            GLenum type, GLint filter) {
    // holdTextureSize changes width and height in place, so the size asked for is saved for the
    // warning.
    const int askedWidth = width;
    const int askedHeight = height;
    if (holdTextureSize(gl, width, height)) {
        logWarn("A %d x %d texture is past the driver's largest; made at %d x %d", askedWidth, askedHeight,
                width, height);
    }
    GLuint name = 0;
    gl->glGenTextures(1, &name);
    gl->glBindTexture(GL_TEXTURE_2D, name);
    // Only level 0 is allocated; GL's default minifying filter expects mipmaps and would leave the
    // texture incomplete.
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl->glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, format, type, nullptr);
    gl->glBindTexture(GL_TEXTURE_2D, 0);
    return name;
}

}  // namespace KYVideoEngine::Core
