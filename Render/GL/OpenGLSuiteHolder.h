#pragma once

#include <cstdint>
#include <string>

namespace KYVideoEngine::Core {

struct OpenGLSuite;

// The process-wide record behind openGLSuite(). Created once, never deleted.
struct OpenGLSuiteHolder {
    OpenGLSuite* suite = nullptr;
    // Kind of GL interface; always 0, desktop OpenGL loaded through GLEW.
    int32_t apiKind = 0;
};

// The holder, created on the first call (thread-safe) together with its table.
OpenGLSuiteHolder* openGLSuiteHolder();

// Creates the holder when there is none; the kind is always 0 on this platform.
void initOpenGLSuite(int kind);

int openGLApiKind();

bool isDesktopOpenGL(int kind);

// The GL library loaded by name for a kind: none on this platform, where the
// entry points always come from GLEW.
std::string openGLLibraryName(int kind);

}  // namespace KYVideoEngine::Core
