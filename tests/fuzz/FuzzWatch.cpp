/*
 * Reports which input was running when the process hangs or dies. begin() formats the report into
 * a static buffer and marks the input as running, and end() clears the mark. A signal handler or
 * the sanitizer's death callback writes that buffer out, while a polling thread compares the
 * elapsed time with the limit and aborts. The buffer, the flag and the saved handlers are shared
 * by the whole process, so two watches must not be alive at once.
 */
#include "tests/fuzz/FuzzWatch.h"

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

namespace kytest {
namespace {

// The line printed when the process dies while an input runs. Written
// before each input, read from a signal handler: no allocation there.
char gCrashLine[512] = "";
std::atomic<bool> gInputRunning{false};

// SIGABRT has to stay at index 4: the AddressSanitizer branches save and restore its handler
// through gPrevious[4].
const int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
struct sigaction gPrevious[std::size(kSignals)];

void writeCrashLine() {
    if (!gInputRunning.load()) return;
    const ssize_t written = ::write(STDERR_FILENO, gCrashLine, std::strlen(gCrashLine));
    (void)written;
}

void onSignal(int signal) {
    writeCrashLine();
    // Whatever the sanitizer or the default action does next, it does once.
    std::signal(signal, SIG_DFL);
    // The signal is blocked while its handler runs, so this one stays pending and takes the
    // default action once the handler returns.
    std::raise(signal);
}

int64_t nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

FuzzWatch::FuzzWatch(std::string loader, double secondsPerInput)
    : mLoader(std::move(loader)), mLimit(static_cast<int64_t>(secondsPerInput * 1000.0)) {
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizers print their report, then call this before they exit.
    __sanitizer_set_death_callback(writeCrashLine);
    // They handle the faults themselves; an abort is left to us.
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigaction(SIGABRT, &action, &gPrevious[4]);
#else
    for (size_t i = 0; i < std::size(kSignals); ++i) {
        struct sigaction action {};
        action.sa_handler = onSignal;
        sigaction(kSignals[i], &action, &gPrevious[i]);
    }
#endif
    mThread = std::thread([this] { watch(); });
}

FuzzWatch::~FuzzWatch() {
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mStopping = true;
    }
    mWake.notify_all();
    mThread.join();
    gInputRunning = false;
#if defined(__SANITIZE_ADDRESS__)
    __sanitizer_set_death_callback(nullptr);
    sigaction(SIGABRT, &gPrevious[4], nullptr);
#else
    for (size_t i = 0; i < std::size(kSignals); ++i) sigaction(kSignals[i], &gPrevious[i], nullptr);
#endif
}

std::string FuzzWatch::describe(const std::string& loader, int index, const std::string& what) {
    return "fuzz loader " + loader + ", input " + std::to_string(index) + ": " + what +
           "; replay it alone with KY_FUZZ_REPLAY=" + std::to_string(index) +
           " (and KY_FUZZ_SAVE=<folder> to keep its bytes) and --gtest_filter='*LoaderFuzz*/" + loader +
           "'\n";
}

void FuzzWatch::begin(int index) {
    const std::string line = describe(mLoader, index, "the process died while it ran");
    std::snprintf(gCrashLine, sizeof gCrashLine, "\n%s", line.c_str());
    // The start time is stored before the index: the other way round, the watchdog could pair the
    // new index with an old start time and abort at once. The running flag comes last, when the
    // crash line is complete.
    mStartedMs = nowMs();
    mIndex = index;
    gInputRunning = true;
}

void FuzzWatch::end() {
    gInputRunning = false;
    mIndex = -1;
}

void FuzzWatch::watch() {
    std::unique_lock<std::mutex> lock(mMutex);
    while (!mStopping) {
        mWake.wait_for(lock, std::chrono::milliseconds(50));
        const int index = mIndex.load();
        if (index < 0 || nowMs() - mStartedMs.load() <= mLimit.count()) continue;
        // Cleared so that the abort below does not print the crash line as well as the time-out
        // line.
        gInputRunning = false;
        char limit[64];
        std::snprintf(limit, sizeof limit, "ran past its time limit of %.1f s",
                      static_cast<double>(mLimit.count()) / 1000.0);
        const std::string line = describe(mLoader, index, limit);
        std::fputs(("\n" + line).c_str(), stderr);
        std::fflush(stderr);
        std::signal(SIGABRT, SIG_DFL);
        std::abort();
    }
}

}  // namespace kytest
