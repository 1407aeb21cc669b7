/*
 * Logs one GL error by name. Reading it also clears it, so a later glGetError no longer reports
 * it.
 */
#include "Render/GL/GLErrorLog.h"

#include "Render/Core/DebugUtils.h"
#include "Render/GL/OpenGLSuite.h"
#include "Render/log/corelog.h"

namespace KYVideoEngine::Core {

void logGLError(const char* tag) {
    OpenGLSuite* gl = readyOpenGLSuite();
    if (!gl) return;
    logInfo("%s-->%s", tag ? tag : "", glErrorName(gl->glGetError()));
}

}  // namespace KYVideoEngine::Core
