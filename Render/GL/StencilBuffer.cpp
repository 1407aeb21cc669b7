#include "Render/GL/StencilBuffer.h"

#include "Render/GL/GLLimits.h"
#include "Render/GL/OpenGLSuite.h"

namespace KYVideoEngine::Core {

StencilBuffer::StencilBuffer(int width, int height) : mWidth(width), mHeight(height) {
    OpenGLSuite* gl = readyOpenGLSuite();
    if (!gl) return;
    GLint previous = 0;
    gl->glGetIntegerv(GL_RENDERBUFFER_BINDING, &previous);
    GLuint name = 0;
    gl->glGenRenderbuffers(1, &name);
    gl->glBindRenderbuffer(GL_RENDERBUFFER, name);
    // Sized as the target it is attached to, which is held to the driver's
    // largest texture (and warns so).
    holdTextureSize(gl, width, height);
    gl->glRenderbufferStorage(GL_RENDERBUFFER, GL_STENCIL_INDEX8, width, height);
    gl->glBindRenderbuffer(GL_RENDERBUFFER, static_cast<GLuint>(previous));
    mId = name;
}

StencilBuffer::~StencilBuffer() {
    if (mId == kNoRenderbuffer) return;
    if (OpenGLSuite* gl = readyOpenGLSuite()) gl->glDeleteRenderbuffers(1, &mId);
    mId = kNoRenderbuffer;
}

}  // namespace KYVideoEngine::Core
