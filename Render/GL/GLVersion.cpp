/*
 * Turns the driver's version text into a small ordered code, and recognises CPU renderers by their
 * name.
 */
#include "Render/GL/GLVersion.h"

#include <cstring>
#include <string>

#include "Render/GL/OpenGLSuite.h"

namespace KYVideoEngine::Core {

int glVersionCodeFromString(const char* version) {
    if (!version) return 0;
    // ES is tested first because its text begins with words, which the desktop prefix test below
    // could not match.
    if (std::strstr(version, "OpenGL ES")) {
        if (std::strstr(version, "OpenGL ES 3.2")) return 5;
        if (std::strstr(version, "OpenGL ES 3.1")) return 4;
        if (std::strstr(version, "OpenGL ES 3.0")) return 3;
        if (std::strstr(version, "OpenGL ES 2.")) return 2;
        if (std::strstr(version, "OpenGL ES 1.")) return 1;
        return 5;
    }
    static const char* const kDesktop[] = {"1.0", "1.1", "1.2", "1.3", "1.4", "1.5", "2.0",
                                           "2.1", "3.0", "3.1", "3.2", "3.3", "4.0", "4.1"};
    for (int i = 0; i < static_cast<int>(sizeof(kDesktop) / sizeof(kDesktop[0])); ++i) {
        // Only the first three characters count: "3.3.0" matches index 11 and gives 31, while
        // "4.6.0" matches nothing and falls through to 34.
        if (std::strncmp(version, kDesktop[i], 3) == 0) return 20 + i;
    }
    return 34;
}

int glVersionCode() {
    OpenGLSuite* gl = readyOpenGLSuite();
    if (!gl) return 0;
    return glVersionCodeFromString(reinterpret_cast<const char*>(gl->glGetString(GL_VERSION)));
}

bool isSoftwareRenderer() {
    OpenGLSuite* gl = readyOpenGLSuite();
    const GLubyte* renderer = gl ? gl->glGetString(GL_RENDERER) : nullptr;
    if (!renderer) return false;
    const std::string name = reinterpret_cast<const char*>(renderer);
    for (const char* software : {"llvmpipe", "softpipe", "SwiftShader", "Software Rasterizer", "swrast"}) {
        // Searches for a part of the name, since drivers add details after it; the match is
        // case-sensitive.
        if (name.find(software) != std::string::npos) return true;
    }
    return false;
}

}  // namespace KYVideoEngine::Core
