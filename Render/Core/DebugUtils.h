#pragma once

#include <chrono>
#include <string>

#include "Render/log/corelog.h"

namespace KYVideoEngine::Core {

// The local time as "YYYY-MM-DD HH:MM:SS.mmm".
std::string currentTimestamp();
std::string formatTimestamp(std::chrono::system_clock::time_point when);

// Writes currentTimestamp, the formatted message (no space between them) and
// a line feed to standard error, in one write, after making sure the engine
// logger is set up. Safe from any thread; messages of any length.
void debugPrint(const char* format, ...) KY_PRINTF_FORMAT(1, 2);

// Writes the whole text to standard error, going on after interrupted and
// partial writes, so that one line is never split by another thread's.
void writeToStandardError(const std::string& text);

// "GL_INVALID_ENUM" and the other names of the GL error codes;
// "Unknown GL Error" for any other code.
const char* glErrorName(unsigned code);

// Ends the process at once.
[[noreturn]] void abortProcess();

}  // namespace KYVideoEngine::Core
