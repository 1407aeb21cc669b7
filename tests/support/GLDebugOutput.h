#pragma once

#include <mutex>
#include <string>
#include <vector>

namespace kytest {

// Collects the errors that the GL driver reports through its debug output
// while it lives: every message of type error, in the driver's own words
// (Mesa names the call and the reason, "glCopyTexSubImage2D(width 400 >
// 200)"). The output is synchronous, so a message comes inside the call
// that caused it, on the thread whose context is current; a glGetError
// check would see only the first error between two looks, and nothing of
// an error that a later call cleared. One at a time, made and destroyed
// with the test context current.
class GLDebugOutput {
public:
    GLDebugOutput();
    ~GLDebugOutput();
    GLDebugOutput(const GLDebugOutput&) = delete;
    GLDebugOutput& operator=(const GLDebugOutput&) = delete;

    // False where the driver has no debug output (then nothing is
    // collected).
    bool available() const { return mAvailable; }
    std::vector<std::string> errors() const;
    // The errors one to a line, for a failure message.
    std::string errorText() const;

    void add(const std::string& message);

private:
    bool mAvailable = false;
    mutable std::mutex mErrorsMutex;
    std::vector<std::string> mErrors;
};

}  // namespace kytest
