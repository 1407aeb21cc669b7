#pragma once

#include <GL/gl.h>

#include <atomic>
#include <mutex>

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
    bool isLoaded() const { return mLoaded.load(std::memory_order_acquire); }

#define KY_GL_SUITE_MEMBER(ret, name, params) ret(GLAPIENTRY* name) params = nullptr;
    KY_OPENGL_ENTRY_POINTS(KY_GL_SUITE_MEMBER)
#undef KY_GL_SUITE_MEMBER

private:
    friend OpenGLSuite* readyOpenGLSuite();

    bool load();
    // Loads the entry points unless they are; for callers on any thread.
    bool loadOnce();

    // Set after every entry is written, so a table seen loaded is whole.
    std::atomic<bool> mLoaded{false};
    std::mutex mLoadMutex;
    // Set once a failed load has been logged, and once the refusal of GL work
    // on an unloaded table has: a table without a context is tried again on
    // every call, without a line each time.
    std::atomic<bool> mLoadFailureLogged{false};
    std::atomic<bool> mRefusalLogged{false};
};

// The process-wide table, created (and loaded) on the first call. A load
// made without a current GL context fails; readyOpenGLSuite tries it again.
OpenGLSuite* openGLSuite();

// The table when its entry points are loaded, loading them first when an
// earlier load found no current context and one is current now; otherwise
// null, after logging "OpenGL entry points not loaded" once for the table.
// Every GL call of the engine goes through a table obtained here, so GL work
// asked without a context is refused instead of calling through null
// entries, and the first call made with a context current loads the table.
OpenGLSuite* readyOpenGLSuite();

}  // namespace KYVideoEngine::Core
