/*
 * Creates textures and reads pixels and GL state back for tests. The calls act on whatever context
 * is current; readTexturePixels attaches the texture to a temporary framebuffer and then uses
 * readPixels.
 */
#include "tests/support/GLPixels.h"

#include "Render/GL/OpenGLSuite.h"

namespace kytest {

using KYVideoEngine::Core::openGLSuite;

uint32_t createTexture(int width, int height, const std::vector<uint8_t>& rgba) {
    auto* gl = openGLSuite();
    GLuint texture = 0;
    gl->glGenTextures(1, &texture);
    gl->glBindTexture(GL_TEXTURE_2D, texture);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Rows are tightly packed: with an alignment of 8, a row of 3 pixels (12 bytes) would be
    // expected to take 16. The setting stays at 1 afterwards.
    gl->glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // An empty vector only reserves storage, with undefined contents. Otherwise GL reads width *
    // height * 4 bytes, so the vector must hold that many.
    gl->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     rgba.empty() ? nullptr : rgba.data());
    // Leaves no 2D texture bound on the active unit, whatever was bound before.
    gl->glBindTexture(GL_TEXTURE_2D, 0);
    return texture;
}

uint32_t createSolidTexture(int width, int height, Rgba colour) {
    std::vector<uint8_t> rgba;
    for (int i = 0; i < width * height; ++i) rgba.insert(rgba.end(), colour.begin(), colour.end());
    return createTexture(width, height, rgba);
}

void deleteTexture(uint32_t texture) {
    openGLSuite()->glDeleteTextures(1, &texture);
}

std::vector<uint8_t> readPixels(int width, int height) {
    auto* gl = openGLSuite();
    // Pixel (x, y) starts at (y * width + x) * 4: with width 10, pixel (3, 2) is at byte 92.
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    gl->glPixelStorei(GL_PACK_ALIGNMENT, 1);
    gl->glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

Rgba readPixel(int x, int y) {
    Rgba pixel{};
    auto* gl = openGLSuite();
    gl->glPixelStorei(GL_PACK_ALIGNMENT, 1);
    gl->glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
    return pixel;
}

std::vector<uint8_t> readTexturePixels(uint32_t texture, int width, int height) {
    auto* gl = openGLSuite();
    const uint32_t previous = boundFramebuffer();
    GLuint fbo = 0;
    gl->glGenFramebuffers(1, &fbo);
    gl->glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    gl->glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    std::vector<uint8_t> pixels = readPixels(width, height);
    // Rebinding comes first, because deleting a bound framebuffer would reset the binding to 0.
    gl->glBindFramebuffer(GL_FRAMEBUFFER, previous);
    gl->glDeleteFramebuffers(1, &fbo);
    return pixels;
}

uint32_t boundFramebuffer() {
    GLint bound = 0;
    openGLSuite()->glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    return static_cast<uint32_t>(bound);
}

uint32_t attachedName(uint32_t point) {
    GLint name = 0;
    // The name can be a texture's or a renderbuffer's; the result does not tell which.
    openGLSuite()->glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, point,
                                                         GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &name);
    return static_cast<uint32_t>(name);
}

std::array<int, 4> viewport() {
    std::array<GLint, 4> values{};
    openGLSuite()->glGetIntegerv(GL_VIEWPORT, values.data());
    return {values[0], values[1], values[2], values[3]};
}

}  // namespace kytest
