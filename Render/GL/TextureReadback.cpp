/*
 * Attaches a texture to a private framebuffer bound at GL_READ_FRAMEBUFFER, then either reads its
 * pixels into memory or blits them to the draw framebuffer. Both public calls go through
 * bindForReading, do their work and finish with release, which restores the binding saved in
 * mReadFramebuffer. That field holds a single binding, so these pairs must not nest.
 */
#include "Render/GL/TextureReadback.h"

#include "Render/GL/OpenGLSuite.h"
#include "Render/log/corelog.h"

namespace KYVideoEngine::Core {

TextureReadback::~TextureReadback() {
    if (mFramebuffer == 0) return;
    if (OpenGLSuite* gl = readyOpenGLSuite()) gl->glDeleteFramebuffers(1, &mFramebuffer);
}

bool TextureReadback::bindForReading(GLuint texture) {
    OpenGLSuite* gl = readyOpenGLSuite();
    if (!gl || texture == 0) return false;
    if (mFramebuffer == 0) gl->glGenFramebuffers(1, &mFramebuffer);
    gl->glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &mReadFramebuffer);
    gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, mFramebuffer);
    gl->glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    if (gl->glCheckFramebufferStatus(GL_READ_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) return true;
    logWarn("TextureReadback: texture %u cannot be read", texture);
    // The failed attempt is undone here, so a caller that gets false must not call release itself.
    release();
    return false;
}

void TextureReadback::release() {
    OpenGLSuite* gl = readyOpenGLSuite();
    if (!gl) return;
    // Not kept attached: the texture is its owner's to delete.
    gl->glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(mReadFramebuffer));
}

bool TextureReadback::read(GLuint texture, int width, int height, uint8_t* bytes) {
    OpenGLSuite* gl = readyOpenGLSuite();
    if (!gl || width <= 0 || height <= 0 || !bytes || !bindForReading(texture)) return false;
    GLint packBuffer = 0;
    GLint packAlignment = 4;
    gl->glGetIntegerv(GL_PIXEL_PACK_BUFFER_BINDING, &packBuffer);
    gl->glGetIntegerv(GL_PACK_ALIGNMENT, &packAlignment);
    // With a pixel pack buffer bound, glReadPixels would take bytes as an offset into that buffer,
    // not as a memory address.
    gl->glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    // Keeps rows tightly packed: at width 3 a row is 12 bytes, which an alignment of 8 would pad
    // to 16.
    gl->glPixelStorei(GL_PACK_ALIGNMENT, 1);
    gl->glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bytes);
    gl->glPixelStorei(GL_PACK_ALIGNMENT, packAlignment);
    gl->glBindBuffer(GL_PIXEL_PACK_BUFFER, static_cast<GLuint>(packBuffer));
    release();
    return true;
}

bool TextureReadback::copyToDrawTarget(GLuint texture, int width, int height, bool upsideDown) {
    OpenGLSuite* gl = readyOpenGLSuite();
    if (!gl || width <= 0 || height <= 0 || !bindForReading(texture)) return false;
    // Swapping the destination's bottom and top mirrors the rows: at height 4 with upsideDown,
    // source row 0 lands in row 3.
    const GLint top = upsideDown ? 0 : height;
    const GLint bottom = upsideDown ? height : 0;
    gl->glBlitFramebuffer(0, 0, width, height, 0, bottom, width, top, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    release();
    return true;
}

}  // namespace KYVideoEngine::Core
