#pragma once

#include <cstdint>

#include <GL/gl.h>

namespace KYVideoEngine::Core {

// Reads an RGBA8 texture's pixels through a framebuffer of its own that is
// bound for reading only: straight into memory, or into the bound draw
// framebuffer (a blit, which a driver does without shading a pixel unless
// the rows are turned over). The draw framebuffer stays as it is, so a
// driver that records the drawing of a frame until its target changes (a
// software rasteriser) keeps recording the frame being drawn: a read into
// memory waits only for the texture's own picture, not for that frame.
// Needs the GL context current; every other binding is as before
// afterwards; frees its framebuffer when it goes.
class TextureReadback {
public:
    TextureReadback() = default;
    ~TextureReadback();
    TextureReadback(const TextureReadback&) = delete;
    TextureReadback& operator=(const TextureReadback&) = delete;

    // The lower-left width by height pixels of the texture (rows of
    // 4 * width bytes, the texture's first row first) into bytes; false
    // when GL cannot read the texture.
    bool read(GLuint texture, int width, int height, uint8_t* bytes);
    // The same pixels onto the same place of the bound draw framebuffer,
    // the rows turned over with upsideDown; false when GL cannot read the
    // texture.
    bool copyToDrawTarget(GLuint texture, int width, int height, bool upsideDown);

private:
    // Binds the texture for reading (the framebuffer made on first use) and
    // answers whether it can be read; release puts the reading back.
    bool bindForReading(GLuint texture);
    void release();

    GLuint mFramebuffer = 0;
    GLint mReadFramebuffer = 0;
};

}  // namespace KYVideoEngine::Core
