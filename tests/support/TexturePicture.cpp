/*
 * Reads GL textures back for tests: pixels through a temporary framebuffer, sizes through a level
 * query, and liveness by name. Each function needs a current GL context. Reading a picture puts
 * the caller's framebuffer binding back, whereas a size query leaves the 2D texture binding at 0.
 */
#include "tests/support/TexturePicture.h"

#include <EGL/egl.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "Render/GL/OpenGLSuite.h"
#include "tests/support/GLPixels.h"

namespace kytest {

using KYVideoEngine::Core::openGLSuite;

RgbaImage texturePicture(const KYVideoEngine::Core::GLTexture& texture, int width, int height) {
    auto* gl = openGLSuite();
    GLint previous = 0;
    gl->glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    GLuint fbo = 0;
    gl->glGenFramebuffers(1, &fbo);
    gl->glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    gl->glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture.id(), 0);
    std::vector<uint8_t> stored = readPixels(width, height);
    gl->glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    gl->glDeleteFramebuffers(1, &fbo);
    // Bottom-up rows are turned over by swapping them in pairs. With an odd height the middle row
    // stays put: a height of 5 swaps rows 0 and 4, then 1 and 3.
    if (!texture.isFlipped()) {
        const size_t row = static_cast<size_t>(width) * 4;
        for (int y = 0; y < height / 2; ++y)
            std::swap_ranges(stored.begin() + y * row, stored.begin() + (y + 1) * row,
                             stored.begin() + (height - 1 - y) * row);
    }
    return RgbaImage(width, height, std::move(stored));
}

std::pair<int, int> textureSize(const KYVideoEngine::Core::GLTexture& texture) {
    // Not in the engine's GL table: the engine never asks GL for a size.
    using Query = void(GLAPIENTRY*)(GLenum, GLint, GLenum, GLint*);
    static const auto query = reinterpret_cast<Query>(eglGetProcAddress("glGetTexLevelParameteriv"));
    GLint width = 0;
    GLint height = 0;
    auto* gl = openGLSuite();
    gl->glBindTexture(GL_TEXTURE_2D, texture.id());
    query(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    query(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    gl->glBindTexture(GL_TEXTURE_2D, 0);
    return {width, height};
}

// GL does not count a name as a texture until it has been bound once, so a name that was only
// generated gives false.
bool isLiveTexture(uint32_t name) {
    return name != 0 && openGLSuite()->glIsTexture(name) == GL_TRUE;
}

}  // namespace kytest
