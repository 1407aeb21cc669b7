/*
 * Runs a shell command through a pipe and gathers its output, and quotes text so that the same
 * shell takes it literally.
 */
#include "tests/support/CommandOutput.h"

#include <sys/wait.h>

#include <cstdio>

namespace kytest {

std::string commandOutput(const std::string& command, int* status) {
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
        if (status) *status = -1;
        return output;
    }
    char buffer[65536];
    size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, count);
    const int result = ::pclose(pipe);
    // A command ended by a signal has no exit code, so it gives -1 too.
    if (status) *status = (result != -1 && WIFEXITED(result)) ? WEXITSTATUS(result) : -1;
    return output;
}

std::string shellQuote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        // A quote cannot stand inside single quotes, so the string is closed, an escaped quote
        // added and the string reopened: it's becomes 'it'\''s'.
        if (c == '\'') {
            quoted += "'\\''";
        } else {
            quoted += c;
        }
    }
    return quoted + "'";
}

}  // namespace kytest
