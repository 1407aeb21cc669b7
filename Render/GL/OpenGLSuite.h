#pragma once

#include <GL/gl.h>

#include <atomic>

#include "Render/GL/OpenGLEntryPoints.h"

namespace KYVideoEngine::Core {

// The engine's only view of OpenGL: one pointer per function of the OpenGL ES
// 3.0 interface, taken from GLEW, whether the driver is desktop OpenGL or
// OpenGL ES. The process-wide table is reached through openGLSuite().
struct OpenGLSuite {
    // Fills the table from GLEW; needs a current GL context. On failure every
    // entry stays null and "Failed to initialize GLEW" is logged.
    OpenGLSuite();
    virtual ~OpenGLSuite();
    OpenGLSuite(const OpenGLSuite&) = delete;
    OpenGLSuite& operator=(const OpenGLSuite&) = delete;

    // Whether the entry points were loaded.
    bool isLoaded() const { return mLoaded; }

#define KY_GL_SUITE_MEMBER(ret, name, params) ret(GLAPIENTRY* name) params = nullptr;
    KY_OPENGL_ENTRY_POINTS(KY_GL_SUITE_MEMBER)
#undef KY_GL_SUITE_MEMBER

private:
    friend OpenGLSuite* readyOpenGLSuite();

    bool load();

    bool mLoaded = false;
    // Set once the refusal of GL work on an unloaded table has been logged.
    std::atomic<bool> mRefusalLogged{false};
};

// The process-wide table, created (and loaded) on the first call, which must
// come with a GL context current. Never reloaded, also not after a failure.
OpenGLSuite* openGLSuite();

// The table when its entry points are loaded; otherwise null, after logging
// "OpenGL entry points not loaded" once for the table. Every GL call of the
// engine goes through a table obtained here, so a failed load refuses GL work
// instead of calling through null entries.
OpenGLSuite* readyOpenGLSuite();

}  // namespace KYVideoEngine::Core
