#pragma once

#include <string>

namespace kytest {

// Runs a command line of the test's own making through /bin/sh and returns
// everything it wrote to standard output, bytes as they came. The exit
// status goes to *status when given (-1 when the command could not start).
std::string commandOutput(const std::string& command, int* status = nullptr);

// The text in single quotes for /bin/sh.
std::string shellQuote(const std::string& text);

}  // namespace kytest
