#include "Render/Audio/ReaderMessages.h"

#include <unistd.h>

#include <atomic>
#include <cstdarg>
#include <string>

namespace KYVideoEngine::Audio {

namespace {
std::atomic<Core::LogSink*> gSink{nullptr};
}

void readerMessage(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string line = Core::formatMessage(format, args);
    va_end(args);
    line += '\n';
    if (Core::LogSink* sink = gSink.load()) {
        sink->write(line);
        return;
    }
    // One write, so that lines of several threads do not mix.
    const ssize_t written = ::write(STDOUT_FILENO, line.data(), line.size());
    (void)written;
}

Core::LogSink* setReaderMessageSink(Core::LogSink* sink) {
    return gSink.exchange(sink);
}

}  // namespace KYVideoEngine::Audio
