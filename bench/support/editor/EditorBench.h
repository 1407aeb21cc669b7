#pragma once

#include <string>
#include <vector>

namespace kybench {

// The main of the editor's benchmarks: an offscreen QApplication with the
// program's names, UTF-8 local text, and configuration and data folders of
// the run's own (removed at the end), so that no setting or download of the
// user's is touched; then every registered benchmark with the ratio
// reporter.
int runEditorBenchmarks(int argc, char** argv);

// Peak resident memory of this process in KiB (VmHWM), and its reset to
// the present resident size, so that a benchmark can measure its own peak.
long peakResidentKiB();
long residentKiB();
void resetPeakResident();

// A peer program run directly (no shell), its output discarded: the wall
// time in seconds (negative when it failed) and its peak resident memory.
struct PeerRun {
    double seconds = -1.0;
    long peakKiB = 0;
};
PeerRun runPeerMeasured(const std::vector<std::string>& argv);

}  // namespace kybench

#define KY_EDITOR_BENCHMARK_MAIN()                       \
    int main(int argc, char** argv) {                    \
        return kybench::runEditorBenchmarks(argc, argv); \
    }
