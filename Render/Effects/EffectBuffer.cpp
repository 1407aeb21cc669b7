/*
 * Holds at most one GL buffer name per object: upload goes through create, which generates the
 * name once and then reuses it, and the destructor gives it back to GL.
 */
#include "Render/Effects/EffectBuffer.h"

#include "Render/GL/OpenGLSuite.h"

namespace KYVideoEngine::Core {

// mName keeps its default 0, so the destructor of a copy can't delete the buffer of its source.
EffectBuffer::EffectBuffer(const EffectBuffer& /*other*/) {}

EffectBuffer::~EffectBuffer() {
    if (mName == 0) return;
    if (OpenGLSuite* gl = readyOpenGLSuite()) gl->glDeleteBuffers(1, &mName);
}

bool EffectBuffer::create() {
    if (mName != 0) return true;
    OpenGLSuite* gl = readyOpenGLSuite();
    if (!gl) return false;
    gl->glGenBuffers(1, &mName);
    return mName != 0;
}

bool EffectBuffer::upload(uint32_t target, const void* data, size_t bytes, uint32_t usage) {
    if (!create()) return false;
    OpenGLSuite* gl = readyOpenGLSuite();
    gl->glBindBuffer(target, mName);
    gl->glBufferData(target, static_cast<GLsizeiptr>(bytes), data, usage);
    return true;
}

void EffectBuffer::bind(uint32_t target) const {
    if (OpenGLSuite* gl = readyOpenGLSuite()) gl->glBindBuffer(target, mName);
}

}  // namespace KYVideoEngine::Core
