#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace kytest {

// Watches one loader's run of inputs. A watchdog thread aborts the process
// when an input runs past the time limit; a crash, a sanitizer report or an
// abort while an input runs prints that input's index first. Either way the
// line names the loader and the index, and how to replay it alone.
class FuzzWatch {
public:
    FuzzWatch(std::string loader, double secondsPerInput);
    ~FuzzWatch();
    FuzzWatch(const FuzzWatch&) = delete;
    FuzzWatch& operator=(const FuzzWatch&) = delete;

    void begin(int index);
    void end();

    // "loader <name>, input <index>: <what>; replay: ..."
    static std::string describe(const std::string& loader, int index, const std::string& what);

private:
    void watch();

    std::string mLoader;
    std::chrono::milliseconds mLimit;
    std::atomic<int> mIndex{-1};
    std::atomic<int64_t> mStartedMs{0};
    std::mutex mMutex;
    std::condition_variable mWake;
    bool mStopping = false;
    std::thread mThread;
};

}  // namespace kytest
