// The render root's blank texture before the media subsystem builds the
// upload helpers.
#include "Render/GL/OpenGLSuite.h"
#include "Render/Media/TextureUpload.h"

namespace KYVideoEngine::Core {

// Makes a GL texture of the given size with storage for one level and returns its name, or 0 when
// no GL table is ready.
uint32_t createBlankTexture(int width, int height, bool rgba) {
    OpenGLSuite* gl = readyOpenGLSuite();
    if (!gl) return 0;
    GLuint name = 0;
    gl->glGenTextures(1, &name);
    gl->glBindTexture(GL_TEXTURE_2D, name);
    // GL's default minifying filter needs mipmaps; with level 0 alone the texture would be
    // incomplete.
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    const GLenum format = rgba ? GL_RGBA : GL_RGB;
    gl->glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), width, height, 0, format, GL_UNSIGNED_BYTE,
                     nullptr);
    // Leaves no 2D texture bound; an earlier binding is not restored.
    gl->glBindTexture(GL_TEXTURE_2D, 0);
    return name;
}

}  // namespace KYVideoEngine::Core
