/*
 * Creates OpenGL contexts that become current without a window or surface, through EGL's
 * surfaceless platform. Construction takes a share of the common display, checks its extensions,
 * makes the context and leaves it current on the calling thread; a step that fails throws
 * AESDK_OpenGL_Fault. Shared pointers hold display and context, and their deleters do the EGL
 * clean-up.
 */
#include "Render/GL/HiddenGLContext.h"

#include <EGL/eglext.h>

#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#include "Render/GL/AESDK_OpenGL_Fault.h"

namespace KYVideoEngine::Core {
namespace {

// Matches whole names in a space-separated list, since one name may be the start of another.
// Looking for "EGL_A" in "EGL_AB EGL_A", the hit at 0 is followed by B and rejected, and the
// search goes on from 5 to the hit at 7, which ends the list.
bool hasExtension(const char* list, const char* name) {
    if (!list) return false;
    const size_t length = std::strlen(name);
    for (const char* at = std::strstr(list, name); at; at = std::strstr(at + length, name)) {
        const bool starts = at == list || at[-1] == ' ';
        const bool ends = at[length] == '\0' || at[length] == ' ';
        if (starts && ends) return true;
    }
    return false;
}

// eglGetError also resets the error, so this must run right after the failed call, and once.
std::string eglErrorText(const char* step) {
    char code[16];
    std::snprintf(code, sizeof(code), "0x%04X", static_cast<unsigned>(eglGetError()));
    return std::string(step) + " failed (EGL error " + code + ")";
}

// Every hidden context uses the one surfaceless display. eglTerminate ends a
// display for all its users, so it runs only when the last one lets go.
std::mutex gDisplayMutex;
EGLDisplay gDisplay = EGL_NO_DISPLAY;
int gDisplayUsers = 0;

// Runs as the deleter of each share. With two contexts the count goes from 2 to 1 and the display
// stays; the second release brings it to 0 and terminates it.
void releaseDisplay(void*) {
    std::lock_guard<std::mutex> lock(gDisplayMutex);
    if (--gDisplayUsers > 0) return;
    eglTerminate(gDisplay);
    gDisplay = EGL_NO_DISPLAY;
}

EGLDisplay openDisplay() {
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    // This test comes before the function lookup because eglGetProcAddress may return a pointer
    // even for a function that is not supported.
    if (!hasExtension(clientExtensions, "EGL_MESA_platform_surfaceless"))
        throw AESDK_OpenGL_Fault("EGL has no surfaceless platform (EGL_MESA_platform_surfaceless)");
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) throw AESDK_OpenGL_Fault("EGL has no eglGetPlatformDisplayEXT");
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY) throw AESDK_OpenGL_Fault(eglErrorText("eglGetPlatformDisplayEXT"));
    EGLint major = 0;
    EGLint minor = 0;
    if (!eglInitialize(display, &major, &minor)) throw AESDK_OpenGL_Fault(eglErrorText("eglInitialize"));
    return display;
}

std::shared_ptr<void> acquireDisplay() {
    std::lock_guard<std::mutex> lock(gDisplayMutex);
    // The count rises only after openDisplay returns, so a throw leaves it at 0 and the next
    // caller tries again.
    if (gDisplayUsers == 0) gDisplay = openDisplay();
    ++gDisplayUsers;
    return std::shared_ptr<void>(gDisplay, releaseDisplay);
}

}  // namespace

HiddenGLContext* HiddenGLContext::create(EGLContext shareWith) {
    return new HiddenGLContext(shareWith);
}

void HiddenGLContext::destroy(HiddenGLContext* context) {
    if (!context) return;
    context->doneCurrent();
    delete context;
}

// When a step throws, the destructor does not run, but the members already set release the context
// and the display share.
HiddenGLContext::HiddenGLContext(EGLContext shareWith) {
    mDisplay = acquireDisplay();
    EGLDisplay display = mDisplay.get();
    const char* extensions = eglQueryString(display, EGL_EXTENSIONS);
    if (!hasExtension(extensions, "EGL_KHR_surfaceless_context"))
        throw AESDK_OpenGL_Fault("EGL display cannot make a context current without a surface");
    if (!hasExtension(extensions, "EGL_KHR_no_config_context") &&
        !hasExtension(extensions, "EGL_MESA_configless_context"))
        throw AESDK_OpenGL_Fault("EGL display cannot make a context without a config");
    if (!eglBindAPI(EGL_OPENGL_API)) throw AESDK_OpenGL_Fault(eglErrorText("eglBindAPI(EGL_OPENGL_API)"));

    const EGLint attributes[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                 EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT, EGL_NONE};
    EGLContext context = eglCreateContext(display, EGL_NO_CONFIG_KHR, shareWith, attributes);
    if (context == EGL_NO_CONTEXT) throw AESDK_OpenGL_Fault(eglErrorText("eglCreateContext"));
    // The context keeps the display alive until it is gone.
    std::shared_ptr<void> keepDisplay = mDisplay;
    mContext.reset(context, [keepDisplay](void* made) { eglDestroyContext(keepDisplay.get(), made); });

    if (!makeCurrent()) throw AESDK_OpenGL_Fault(eglErrorText("eglMakeCurrent"));
}

HiddenGLContext::~HiddenGLContext() {
    release();
}

bool HiddenGLContext::makeCurrent() {
    if (!mContext) return false;
    return eglMakeCurrent(mDisplay.get(), EGL_NO_SURFACE, EGL_NO_SURFACE, mContext.get()) == EGL_TRUE;
}

bool HiddenGLContext::doneCurrent() {
    if (!mDisplay) return false;
    return eglMakeCurrent(mDisplay.get(), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT) == EGL_TRUE;
}

// Unbinds the context first if this thread has it current, since EGL puts off destroying a current
// context. A second call finds both pointers empty and does nothing.
void HiddenGLContext::release() {
    if (mContext) {
        if (eglGetCurrentContext() == mContext.get()) doneCurrent();
        mContext.reset();
    }
    mDisplay.reset();
}

}  // namespace KYVideoEngine::Core
