/*
 * Filters, formats and delivers the engine's log lines. The level functions made by the macro at
 * the end pass their arguments to logMessage, which drops lines below the minimum, sets the logger
 * up on the first line that passes, builds the line as one string and hands it to the installed
 * sink or to standard error. The level, the sink pointer and the initialized flag are process-wide
 * atomics, so threads read and change them without a mutex.
 */
#include "Render/log/corelog.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>
#include <vector>

#include "Render/log/CLocaleScope.h"
#include "Render/log/EasyloggingSettings.h"
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wdeprecated-copy"
#include <easylogging++.h>
#pragma GCC diagnostic pop

namespace KYVideoEngine::Core {
namespace {

constexpr const char* kLoggerId = "KYVideoEngineCore";
// The buffer a message is formatted into first; longer ones get a heap buffer.
constexpr size_t kFormatBufferSize = 4096;

// TRACE lines are left out unless asked for.
std::atomic<int> gMinimumLevel{kLogDebug};
std::atomic<bool> gLoggerInitialized{false};
std::atomic<LogSink*> gSink{nullptr};
std::once_flag gInitOnce;

const char* levelText(int level) {
    switch (level) {
        case kLogTrace: return " [TRACE] [KYVideoEngineCore]: ";
        case kLogDebug: return " [DEBUG] [KYVideoEngineCore]: ";
        case kLogWarn: return " [WARN] [KYVideoEngineCore]: ";
        case kLogError: return " [ERROR] [KYVideoEngineCore]: ";
        case kLogFatal: return " [FATAL] [KYVideoEngineCore]: ";
        // INFO has no case of its own, so a level outside the enum is tagged INFO too.
        default: return " [INFO] [KYVideoEngineCore]: ";
    }
}

// The engine's lines bypass easylogging++, which writes nothing itself: not
// to a file, and not to standard output, which belongs to the host (a tool
// in a pipe writes its results there).
void configureEasylogging() {
    el::Configurations defaultConf;
    // The defaults must come first: they fill in the settings that the calls below then override.
    defaultConf.setToDefault();
    el::Loggers::addFlag(el::LoggingFlag::AutoSpacing);
    defaultConf.setGlobally(el::ConfigurationType::Format, "%datetime [%level] [%logger] : %msg");
    defaultConf.setGlobally(el::ConfigurationType::Filename, "/dev/null");
    defaultConf.setGlobally(el::ConfigurationType::ToFile, "false");
    defaultConf.setGlobally(el::ConfigurationType::ToStandardOutput, "false");
    el::Loggers::reconfigureLogger(kLoggerId, defaultConf);
}

// The back end's record that the log is set up: an INFO line of the
// engine's own form, first of the process, straight to standard error (a
// sink installed for the engine's messages does not get it).
void announceLogger() {
    // Tested once per process, as initLogger runs this inside call_once: with the minimum at WARN
    // at that moment, the record is not written later either, even if the level is lowered.
    if (gMinimumLevel.load(std::memory_order_relaxed) > kLogInfo) return;
    writeToStandardError(formatLogLine(kLogInfo, "Logger init", std::chrono::system_clock::now()));
}

// Declared apart from its definition because GCC takes the format attribute only on a declaration.
// The 0 says there are no variadic arguments to check, just the format string.
void logWithLevel(int level, const char* format, va_list args) KY_PRINTF_FORMAT(2, 0);
void logWithLevel(int level, const char* format, va_list args) { logMessage(level, format, args); }

}  // namespace

void initLogger() {
    // Other threads wait here until the first caller is done, so their messages follow the set-up.
    // Nothing in the lambda may log through logMessage: that would enter call_once again on the
    // same flag and never return.
    std::call_once(gInitOnce, [] {
        gLoggerInitialized.store(true);
        configureEasylogging();
        announceLogger();
    });
}

bool loggerInitialized() { return gLoggerInitialized.load(); }

void setLogLevel(int level) {
    if (level > kLogFatal) level = kLogFatal;
    if (level < kLogOff) level = kLogOff;
    gMinimumLevel.store(level);
}

int logLevel() { return gMinimumLevel.load(); }

// One atomic exchange, so two threads that swap sinks at once can't both get the same previous one
// back.
LogSink* setLogSink(LogSink* sink) { return gSink.exchange(sink); }

void writeToStandardError(const std::string& text) {
    const char* data = text.data();
    size_t left = text.size();
    while (left > 0) {
        const ssize_t written = ::write(STDERR_FILENO, data, left);
        if (written < 0) {
            // A signal came before anything was written, so the same bytes are tried again. After
            // another error the rest of the text is dropped.
            if (errno == EINTR) continue;
            return;
        }
        // If 60 of 100 bytes were taken, the next round starts at byte 60 with 40 left.
        data += written;
        left -= static_cast<size_t>(written);
    }
}

std::string formatTimestamp(std::chrono::system_clock::time_point when) {
    using namespace std::chrono;
    const long long sinceEpoch = duration_cast<milliseconds>(when.time_since_epoch()).count();
    long long wholeSeconds = sinceEpoch / 1000;
    long long millis = sinceEpoch % 1000;
    // Division rounds toward zero, so -1 ms gives 0 seconds and -1 ms; the correction makes it
    // second -1 and 999 ms.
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

std::string formatMessage(const char* format, va_list args) {
    CLocaleScope cLocale;
    char buffer[kFormatBufferSize];
    va_list copy;
    // The first pass uses up its argument list, so it works on a copy and leaves args for a second
    // pass into the heap buffer.
    va_copy(copy, args);
    int needed = std::vsnprintf(buffer, sizeof buffer, format, copy);
    va_end(copy);
    if (needed < 0) return std::string();
    // The returned length leaves out the terminating null: 4095 characters still fit the buffer,
    // while 4096 need the heap one of 4097 bytes.
    if (static_cast<size_t>(needed) < sizeof buffer) return std::string(buffer, static_cast<size_t>(needed));
    std::vector<char> large(static_cast<size_t>(needed) + 1);
    std::vsnprintf(large.data(), large.size(), format, args);
    return std::string(large.data(), static_cast<size_t>(needed));
}

std::string formatLogLine(int level, const std::string& message,
                          std::chrono::system_clock::time_point now) {
    std::string line = formatTimestamp(now);
    const char* tag = levelText(level);
    // The extra 1 is for the line feed, so the appends need no further allocation.
    line.reserve(line.size() + std::strlen(tag) + message.size() + 1);
    line.append(tag).append(message).append("\n");
    return line;
}

void logMessage(int level, const char* format, va_list args) {
    // Read once, so both tests below see the same level even if another thread changes it
    // meanwhile. Relaxed order is enough, as the level guards no other data.
    const int minimum = gMinimumLevel.load(std::memory_order_relaxed);
    if (minimum == kLogOff || level < minimum) return;
    initLogger();
    std::string line = formatLogLine(level, formatMessage(format, args), std::chrono::system_clock::now());
    if (LogSink* sink = gSink.load()) {
        sink->write(line);
    } else {
        writeToStandardError(line);
    }
}

#define KY_DEFINE_LOG_FUNCTION(name, level) \
    void name(const char* format, ...) {    \
        va_list args;                       \
        va_start(args, format);             \
        logWithLevel(level, format, args);  \
        va_end(args);                       \
    }

KY_DEFINE_LOG_FUNCTION(logTrace, kLogTrace)
KY_DEFINE_LOG_FUNCTION(logDebug, kLogDebug)
KY_DEFINE_LOG_FUNCTION(logInfo, kLogInfo)
KY_DEFINE_LOG_FUNCTION(logWarn, kLogWarn)
KY_DEFINE_LOG_FUNCTION(logError, kLogError)
KY_DEFINE_LOG_FUNCTION(logFatal, kLogFatal)

#undef KY_DEFINE_LOG_FUNCTION

}  // namespace KYVideoEngine::Core
