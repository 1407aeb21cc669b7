/*
 * Reads the machine's load and this process's CPU time, and keeps a chosen number of threads
 * computing for as long as a BackgroundLoad lives.
 */
#include "bench/editor_bench/MachineLoad.h"

#include <ctime>
#include <algorithm>
#include <fstream>

#include <QtGlobal>

#include <benchmark/benchmark.h>

namespace kybench {

double loadAverage() {
    std::ifstream file("/proc/loadavg");
    double oneMinute = -1;
    if (!(file >> oneMinute)) return -1;
    return oneMinute;
}

double processCpuMs() {
    timespec used{};
    if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used) != 0) return 0;
    return static_cast<double>(used.tv_sec) * 1e3 + static_cast<double>(used.tv_nsec) * 1e-6;
}

int backgroundThreads() {
    if (qEnvironmentVariableIsSet("KY_BENCH_BACKGROUND_THREADS")) {
        // A set variable wins even at 0, which means no threads; text that is not a number also
        // reads as 0.
        return std::max(0, qEnvironmentVariableIntValue("KY_BENCH_BACKGROUND_THREADS"));
    }
    // 16 cores give 4 threads; 2 cores, or an unknown count of 0, divide to 0 and are raised to 1.
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()) / 4);
}

void reportLoad(benchmark::State& state, const BackgroundLoad& load, double before) {
    state.counters["background_threads"] = load.threads();
    state.counters["load_start"] = before;
    state.counters["load_end"] = loadAverage();
}

BackgroundLoad::BackgroundLoad(int threads) {
    for (int i = 0; i < threads; ++i) {
        mThreads.emplace_back([this] {
            unsigned value = 1;
            while (!mStop.load(std::memory_order_relaxed)) {
                for (int step = 0; step < 100000; ++step) value = value * 1664525u + 1013904223u;
                // Keeps the compiler from dropping the arithmetic, whose result nothing else uses.
                benchmark::DoNotOptimize(value);
            }
        });
    }
}

BackgroundLoad::~BackgroundLoad() {
    mStop.store(true);
    for (std::thread& thread : mThreads) thread.join();
}

}  // namespace kybench
