#include "Render/Core/DebugUtils.h"

#include <cstdarg>
#include <cstdlib>

namespace KYVideoEngine::Core {

void debugPrint(const char* format, ...) {
    initLogger();
    va_list args;
    va_start(args, format);
    // Formatted per call, never in a shared buffer, and written whole, so
    // that prints of different threads neither mix nor interleave.
    std::string line = currentTimestamp() + formatMessage(format, args);
    va_end(args);
    line += '\n';
    writeToStandardError(line);
}

const char* glErrorName(unsigned code) {
    switch (code) {
        case 0:
            return "GL_NO_ERROR";
        case 1280:
            return "GL_INVALID_ENUM";
        case 1281:
            return "GL_INVALID_VALUE";
        case 1282:
            return "GL_INVALID_OPERATION";
        case 1285:
            return "GL_OUT_OF_MEMORY";
        case 1286:
            return "GL_INVALID_FRAMEBUFFER_OPERATION";
        default:
            return "Unknown GL Error";
    }
}

void abortProcess() {
    std::abort();
}

}  // namespace KYVideoEngine::Core
