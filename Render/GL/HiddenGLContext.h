#pragma once

#include <EGL/egl.h>

#include <memory>

namespace KYVideoEngine::Core {

// An OpenGL context for code without a window of its own: an EGL context on
// Mesa's surfaceless platform (compatibility profile, no surface; everything
// renders into framebuffer objects). Made current on the creating thread.
// Construction throws AESDK_OpenGL_Fault on any failed step and then releases
// what it had made. The engine itself renders with its caller's context.
class HiddenGLContext {
public:
    // A new context, sharing objects with shareWith when that is given (an EGL
    // context of the surfaceless display). Throws AESDK_OpenGL_Fault.
    static HiddenGLContext* create(EGLContext shareWith = EGL_NO_CONTEXT);
    // Makes no context current on the calling thread, releases and frees it.
    static void destroy(HiddenGLContext* context);

    ~HiddenGLContext();
    HiddenGLContext(const HiddenGLContext&) = delete;
    HiddenGLContext& operator=(const HiddenGLContext&) = delete;

    bool makeCurrent();
    // Makes no context current on the calling thread.
    bool doneCurrent();
    // Frees the context (after making no context current when it is current
    // on this thread) and lets go of the display. Errors are ignored.
    void release();

    EGLContext nativeContext() const { return mContext.get(); }
    EGLDisplay display() const { return mDisplay.get(); }

private:
    explicit HiddenGLContext(EGLContext shareWith);

    // The surfaceless display, shared by all hidden contexts and terminated
    // when the last of them lets go of it.
    std::shared_ptr<void> mDisplay;
    std::shared_ptr<void> mContext;
};

}  // namespace KYVideoEngine::Core
