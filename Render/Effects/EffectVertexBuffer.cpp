/*
 * Holds an array buffer that is refilled on demand. upload gets its name through create on first
 * use, and release returns the object to its empty state, so a later upload starts with a new
 * name.
 */
#include "Render/Effects/EffectVertexBuffer.h"

#include "Render/GL/OpenGLSuite.h"

namespace KYVideoEngine::Core {

EffectVertexBuffer::EffectVertexBuffer(const EffectVertexBuffer& /*other*/) {}

EffectVertexBuffer::~EffectVertexBuffer() {
    release();
}

bool EffectVertexBuffer::create() {
    if (mBuffer != 0) return true;
    OpenGLSuite* gl = readyOpenGLSuite();
    if (!gl) return false;
    gl->glGenBuffers(1, &mBuffer);
    return mBuffer != 0;
}

void EffectVertexBuffer::upload(const float* data, size_t count) {
    if (!create()) return;
    OpenGLSuite* gl = readyOpenGLSuite();
    gl->glBindBuffer(GL_ARRAY_BUFFER, mBuffer);
    gl->glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(float)), data, GL_DYNAMIC_DRAW);
}

void EffectVertexBuffer::bind() const {
    if (OpenGLSuite* gl = readyOpenGLSuite()) gl->glBindBuffer(GL_ARRAY_BUFFER, mBuffer);
}

void EffectVertexBuffer::release() {
    if (mBuffer == 0) return;
    if (OpenGLSuite* gl = readyOpenGLSuite()) gl->glDeleteBuffers(1, &mBuffer);
    // Zeroed so that a second release, or the destructor after one, finds nothing to delete.
    mBuffer = 0;
}

}  // namespace KYVideoEngine::Core
