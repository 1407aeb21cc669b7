#include "Render/GL/OpenGLSuiteHolder.h"

#include "Render/GL/OpenGLSuite.h"

namespace KYVideoEngine::Core {

OpenGLSuiteHolder* openGLSuiteHolder() {
    // Made once, thread-safe, and kept for the life of the process: GL entry
    // points are never unloaded.
    static OpenGLSuiteHolder* const holder = [] {
        auto* made = new OpenGLSuiteHolder;
        made->apiKind = 0;
        made->suite = new OpenGLSuite;
        return made;
    }();
    return holder;
}

void initOpenGLSuite(int /*kind*/) {
    openGLSuiteHolder();
}

int openGLApiKind() {
    return openGLSuiteHolder()->apiKind;
}

bool isDesktopOpenGL(int kind) {
    return kind == 0;
}

std::string openGLLibraryName(int /*kind*/) {
    return {};
}

}  // namespace KYVideoEngine::Core
