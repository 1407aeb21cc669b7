#pragma once

#include <string>

namespace kybench {

// Runs a fixed command line of the benchmark's own making (a peer tool such
// as ffmpeg or openssl) through /bin/sh, its output discarded. Returns the
// wall time in seconds, or a negative value when the command failed.
double runPeerCommand(const std::string& command);

// Whether a program is on PATH.
bool haveProgram(const std::string& name);

}  // namespace kybench
