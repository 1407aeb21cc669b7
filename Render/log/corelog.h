#pragma once

#include <chrono>
#include <cstdarg>
#include <string>

#include "Render/log/LogSink.h"

#define KY_PRINTF_FORMAT(fmtIndex, argIndex) __attribute__((format(printf, fmtIndex, argIndex)))

namespace KYVideoEngine::Core {

enum LogLevel : int {
    kLogOff = 0,
    kLogTrace = 1,
    kLogDebug = 2,
    kLogInfo = 3,
    kLogWarn = 4,
    kLogError = 5,
    kLogFatal = 6,
};

// Configures the easylogging++ logger "KYVideoEngineCore" once per process and
// writes its single "Logger init" record. Safe to call from any thread.
void initLogger();

// Minimum level of the lines that are written, clamped to 0..6 (0 = off).
// A process starts at DEBUG: TRACE lines, the ones that a frame or a slider
// step can repeat many times over, are written only after setLogLevel(1).
void setLogLevel(int level);
int logLevel();

void logMessage(int level, const char* format, va_list args) KY_PRINTF_FORMAT(2, 0);
void logTrace(const char* format, ...) KY_PRINTF_FORMAT(1, 2);
void logDebug(const char* format, ...) KY_PRINTF_FORMAT(1, 2);
void logInfo(const char* format, ...) KY_PRINTF_FORMAT(1, 2);
void logWarn(const char* format, ...) KY_PRINTF_FORMAT(1, 2);
void logError(const char* format, ...) KY_PRINTF_FORMAT(1, 2);
void logFatal(const char* format, ...) KY_PRINTF_FORMAT(1, 2);

// The whole line for a message at a local time:
// "YYYY-MM-DD HH:MM:SS.mmm [LEVEL] [KYVideoEngineCore]: message\n".
std::string formatLogLine(int level, const std::string& message,
                          std::chrono::system_clock::time_point now);

// The local time as "YYYY-MM-DD HH:MM:SS.mmm".
std::string currentTimestamp();
std::string formatTimestamp(std::chrono::system_clock::time_point when);

// Writes the whole text to standard error, going on after interrupted and
// partial writes, so that one line is never split by another thread's.
void writeToStandardError(const std::string& text);

// printf formatting in the C locale, of any length.
std::string formatMessage(const char* format, va_list args) KY_PRINTF_FORMAT(1, 0);

// Replaces the destination of the lines; null restores standard error.
// Returns the previous sink (null for standard error). The sink is not owned.
LogSink* setLogSink(LogSink* sink);

// Whether initLogger has run in this process.
bool loggerInitialized();

}  // namespace KYVideoEngine::Core
