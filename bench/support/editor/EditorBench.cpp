/*
 * Runs the registered benchmarks inside a Qt application with throwaway folders, and measures
 * memory and child processes through Linux facilities. The environment is set before QApplication
 * is constructed, because Qt picks its platform plugin there. The memory figures come from text
 * files under /proc, the peer's from the usage record the kernel returns when the child is reaped.
 */
#include "bench/support/editor/EditorBench.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include <QApplication>
#include <QTemporaryDir>

#include "bench/support/RatioReporter.h"
#include "editor/app/EditorStartup.h"

namespace kybench {

namespace {

// A line looks like "VmRSS:   51200 kB": atol skips the blanks and stops at the unit, giving
// 51200. A missing field gives 0.
long statusField(const char* name) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(name) + ":";
    while (std::getline(status, line)) {
        if (line.rfind(prefix, 0) == 0) return std::atol(line.c_str() + prefix.size());
    }
    return 0;
}

}  // namespace

int runEditorBenchmarks(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir folders;
    qputenv("XDG_CONFIG_HOME", (folders.path() + "/config").toUtf8());
    qputenv("XDG_DATA_HOME", (folders.path() + "/data").toUtf8());
    KYZUVideoEngine::Cutbench::applyApplicationNames();
    QApplication application(argc, argv);
    KYZUVideoEngine::Cutbench::useUtf8ForLocalText();
    return runBenchmarks(argc, argv);
}

long peakResidentKiB() {
    return statusField("VmHWM");
}

long residentKiB() {
    return statusField("VmRSS");
}

void resetPeakResident() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

PeerRun runPeerMeasured(const std::vector<std::string>& argv) {
    std::vector<char*> arguments;
    for (const std::string& argument : argv) arguments.push_back(const_cast<char*>(argument.c_str()));
    arguments.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, 1);
        dup2(quiet, 2);
        execvp(arguments[0], arguments.data());
        // Reached only if execvp fails. _exit leaves the parent's copied stdio buffers unflushed,
        // and the non-zero status keeps seconds at -1.
        _exit(127);
    }
    PeerRun run;
    if (child < 0) return run;
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child) return run;
    const auto end = std::chrono::steady_clock::now();
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        run.seconds = std::chrono::duration<double>(end - start).count();
    }
    run.peakKiB = usage.ru_maxrss;
    return run;
}

}  // namespace kybench
