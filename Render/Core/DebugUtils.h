#pragma once

#include "Render/log/corelog.h"

namespace KYVideoEngine::Core {

// Writes currentTimestamp, the formatted message (no space between them) and
// a line feed to standard error, in one write, after making sure the engine
// logger is set up. Safe from any thread; messages of any length.
void debugPrint(const char* format, ...) KY_PRINTF_FORMAT(1, 2);

// "GL_INVALID_ENUM" and the other names of the GL error codes;
// "Unknown GL Error" for any other code.
const char* glErrorName(unsigned code);

// Ends the process at once.
[[noreturn]] void abortProcess();

}  // namespace KYVideoEngine::Core
