/*
 * Keeps one depth renderbuffer at the size last asked for. While name and size match, ensure
 * returns early, so calling it for every frame allocates no new storage.
 */
#include "Render/Effects/EffectDepthBuffer.h"

#include "Render/GL/OpenGLSuite.h"

namespace KYVideoEngine::Core {

EffectDepthBuffer::EffectDepthBuffer(const EffectDepthBuffer& /*other*/) {}

EffectDepthBuffer::~EffectDepthBuffer() {
    if (mName == 0) return;
    if (OpenGLSuite* gl = readyOpenGLSuite()) gl->glDeleteRenderbuffers(1, &mName);
}

bool EffectDepthBuffer::ensure(int width, int height) {
    OpenGLSuite* gl = readyOpenGLSuite();
    if (!gl) return false;
    if (mName != 0 && width == mWidth && height == mHeight) return true;
    // The binding in force is remembered because the storage call needs this renderbuffer bound in
    // its place.
    GLint bound = 0;
    gl->glGetIntegerv(GL_RENDERBUFFER_BINDING, &bound);
    if (mName == 0) gl->glGenRenderbuffers(1, &mName);
    gl->glBindRenderbuffer(GL_RENDERBUFFER, mName);
    gl->glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    gl->glBindRenderbuffer(GL_RENDERBUFFER, static_cast<GLuint>(bound));
    mWidth = width;
    mHeight = height;
    return mName != 0;
}

}  // namespace KYVideoEngine::Core
