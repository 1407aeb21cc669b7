#include "Render/Core/DebugUtils.h"

#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace KYVideoEngine::Core {

void writeToStandardError(const std::string& text) {
    const char* data = text.data();
    size_t left = text.size();
    while (left > 0) {
        const ssize_t written = ::write(STDERR_FILENO, data, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            return;
        }
        data += written;
        left -= static_cast<size_t>(written);
    }
}

std::string formatTimestamp(std::chrono::system_clock::time_point when) {
    using namespace std::chrono;
    const long long sinceEpoch = duration_cast<milliseconds>(when.time_since_epoch()).count();
    long long wholeSeconds = sinceEpoch / 1000;
    long long millis = sinceEpoch % 1000;
    if (millis < 0) {  // before 1970: still three positive digits
        millis += 1000;
        wholeSeconds -= 1;
    }
    const std::time_t seconds = static_cast<std::time_t>(wholeSeconds);
    std::tm local{};
    localtime_r(&seconds, &local);
    char stamp[64];
    const size_t length = std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
    std::snprintf(stamp + length, sizeof stamp - length, ".%03lld", millis);
    return stamp;
}

std::string currentTimestamp() {
    return formatTimestamp(std::chrono::system_clock::now());
}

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
