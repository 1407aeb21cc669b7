#pragma once

#include <EGL/egl.h>

#include <string>

// An OpenGL context without a window or a display server, for a build-time
// program that draws through the engine as a host does: EGL's surfaceless
// platform (Mesa), desktop OpenGL with the compatibility profile, current
// on the thread that opened it until the object goes.
class HeadlessContext {
public:
    HeadlessContext() = default;
    ~HeadlessContext();
    HeadlessContext(const HeadlessContext&) = delete;
    HeadlessContext& operator=(const HeadlessContext&) = delete;

    // Opens the context and makes it current; false with the reason in
    // error() when EGL cannot.
    bool open();
    const std::string& error() const { return mError; }

private:
    bool fail(const char* why);

    EGLDisplay mDisplay = EGL_NO_DISPLAY;
    EGLContext mContext = EGL_NO_CONTEXT;
    std::string mError;
};
