#pragma once

#include <atomic>
#include <thread>
#include <vector>

namespace benchmark {
class State;
}

namespace kybench {

class BackgroundLoad;

// How busy the machine is: the kernel's load average over the last minute
// (runnable threads, of every process), -1 when it cannot be read.
double loadAverage();
// The CPU time this process's threads have used, in milliseconds.
double processCpuMs();
// The benchmark's background threads: KY_BENCH_BACKGROUND_THREADS, else a
// quarter of the cores (one at least).
int backgroundThreads();
// A row's load counters: its own threads, the load average before it (as
// read) and at its end.
void reportLoad(benchmark::State& state, const BackgroundLoad& load, double before);

// A known load of its own beside whatever else the machine runs: threads
// that compute without pause until the object goes.
class BackgroundLoad {
public:
    explicit BackgroundLoad(int threads);
    ~BackgroundLoad();
    BackgroundLoad(const BackgroundLoad&) = delete;
    BackgroundLoad& operator=(const BackgroundLoad&) = delete;

    int threads() const { return static_cast<int>(mThreads.size()); }

private:
    std::atomic<bool> mStop{false};
    std::vector<std::thread> mThreads;
};

}  // namespace kybench
