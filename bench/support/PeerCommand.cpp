/*
 * Runs shell commands for the peer side and judges them by exit status.
 */
#include "bench/support/PeerCommand.h"

#include <chrono>
#include <cstdlib>

namespace kybench {

double runPeerCommand(const std::string& command) {
    const auto start = std::chrono::steady_clock::now();
    // The time measured includes starting the shell and the program, not only the program's work.
    const int rc = std::system((command + " >/dev/null 2>&1").c_str());
    const auto end = std::chrono::steady_clock::now();
    if (rc != 0) return -1.0;
    return std::chrono::duration<double>(end - start).count();
}

bool haveProgram(const std::string& name) {
    return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

}  // namespace kybench
