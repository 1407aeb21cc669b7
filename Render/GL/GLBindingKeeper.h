#pragma once

#include "Render/GL/OpenGLSuite.h"

namespace KYVideoEngine::Core {

// Keeps the caller's framebuffer binding and viewport across a scope that
// draws elsewhere: both are read on construction and put back on
// destruction.
class GLBindingKeeper {
public:
    explicit GLBindingKeeper(OpenGLSuite* gl) : mGl(gl) {
        mGl->glGetIntegerv(GL_FRAMEBUFFER_BINDING, &mFramebuffer);
        mGl->glGetIntegerv(GL_VIEWPORT, mViewport);
    }
    ~GLBindingKeeper() {
        mGl->glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(mFramebuffer));
        mGl->glViewport(mViewport[0], mViewport[1], mViewport[2], mViewport[3]);
    }
    GLBindingKeeper(const GLBindingKeeper&) = delete;
    GLBindingKeeper& operator=(const GLBindingKeeper&) = delete;

private:
    OpenGLSuite* mGl;
    GLint mFramebuffer = 0;
    GLint mViewport[4] = {0, 0, 0, 0};
};

}  // namespace KYVideoEngine::Core
