/*
 * Opens a desktop OpenGL context through EGL without any surface, and takes it down again on
 * destruction. Each step of open() that fails leaves its reason through fail(). The display and
 * context members hold their EGL_NO values until there is something to release, which is what the
 * destructor goes by.
 */
#include "tools/HeadlessContext.h"

#include <EGL/eglext.h>

HeadlessContext::~HeadlessContext() {
    if (mDisplay == EGL_NO_DISPLAY) return;
    // A context that is still current would only be marked for deletion, so it is released first.
    eglMakeCurrent(mDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (mContext != EGL_NO_CONTEXT) eglDestroyContext(mDisplay, mContext);
    eglTerminate(mDisplay);
}

bool HeadlessContext::fail(const char* why) {
    mError = why;
    return false;
}

bool HeadlessContext::open() {
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) return fail("EGL cannot open a platform display");
    mDisplay = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (mDisplay == EGL_NO_DISPLAY || !eglInitialize(mDisplay, nullptr, nullptr)) {
        // Cleared so that the destructor returns at once instead of terminating a display that was
        // never initialised.
        mDisplay = EGL_NO_DISPLAY;
        return fail("EGL has no surfaceless display (Mesa's EGL is needed)");
    }
    if (!eglBindAPI(EGL_OPENGL_API)) return fail("EGL cannot bind OpenGL");
    const EGLint attributes[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                 EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT, EGL_NONE};
    mContext = eglCreateContext(mDisplay, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    if (mContext == EGL_NO_CONTEXT) return fail("EGL cannot make an OpenGL context");
    if (!eglMakeCurrent(mDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, mContext))
        return fail("EGL cannot make the context current");
    return true;
}
