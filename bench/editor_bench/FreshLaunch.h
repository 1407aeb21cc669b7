#pragma once

#include <sys/types.h>

#include <chrono>
#include <deque>
#include <string>
#include <vector>

namespace kybench {

// A program started as on a new user's first start: a home, configuration,
// data, cache and runtime folder of its own (the runtime one private), made
// fresh for it and removed afterwards; the rest of the environment is this
// process's. Its standard error comes through a pipe, its standard output
// goes nowhere. The destructor ends it (SIGTERM, SIGKILL when it lingers)
// and waits for it, so that no process is left behind.
class FreshLaunch {
public:
    explicit FreshLaunch(const std::vector<std::string>& argv);
    ~FreshLaunch();
    FreshLaunch(const FreshLaunch&) = delete;
    FreshLaunch& operator=(const FreshLaunch&) = delete;

    bool started() const { return mPid > 0; }
    // Reads standard error until a line holding the mark: the seconds from
    // the start to that line, or a negative value when the program ended or
    // the deadline passed first.
    double secondsUntilLine(const std::string& mark, double deadlineSeconds);
    // The last lines read, for a message when the mark never came.
    std::string lastLines() const;

private:
    void stop();

    std::string mRoot;
    pid_t mPid = -1;
    int mErrorPipe = -1;
    std::chrono::steady_clock::time_point mStart;
    std::string mPending;
    std::deque<std::string> mLastLines;
};

}  // namespace kybench
