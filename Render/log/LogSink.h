#pragma once

#include <string_view>

namespace KYVideoEngine::Core {

// Where finished log lines go. The engine writes to standard error; tests
// install their own sink to read the lines back.
class LogSink {
public:
    virtual ~LogSink() = default;
    // Receives one whole line, line feed included. Called from any thread.
    virtual void write(std::string_view line) = 0;
};

}  // namespace KYVideoEngine::Core
