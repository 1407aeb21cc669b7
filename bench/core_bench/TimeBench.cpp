// TimeUnit arithmetic as the frame loop uses it: values built from seconds,
// summed, rounded up to frames and compared with the tolerance.
#include <benchmark/benchmark.h>

#include <vector>

#include "Render/Core/TimeUnit.h"

using KYVideoEngine::Core::TimeUnit;

namespace {

// Seconds spread over a few minutes, so that no branch is always taken.
std::vector<double> sampleSeconds() {
    std::vector<double> seconds;
    for (int i = 0; i < 1024; ++i) seconds.push_back(i * 0.1737 - 20.0);
    return seconds;
}

void BM_TimeUnitFromSeconds(benchmark::State& state) {
    const auto seconds = sampleSeconds();
    size_t i = 0;
    for (auto _ : state) {
        TimeUnit t(seconds[i++ & 1023], 25.0);
        benchmark::DoNotOptimize(t);
    }
}
BENCHMARK(BM_TimeUnitFromSeconds);

void BM_TimeUnitAddAssign(benchmark::State& state) {
    const TimeUnit step(1, 29.97);
    TimeUnit t(0.0, 25.0);
    for (auto _ : state) {
        t += step;
        benchmark::DoNotOptimize(t);
    }
}
BENCHMARK(BM_TimeUnitAddAssign);

void BM_TimeUnitFrameRoundUp(benchmark::State& state) {
    const auto seconds = sampleSeconds();
    std::vector<TimeUnit> times;
    for (double s : seconds) times.emplace_back(s, 6000.0);
    size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(times[i++ & 1023].frame(true));
}
BENCHMARK(BM_TimeUnitFrameRoundUp);

void BM_TimeCompareTolerant(benchmark::State& state) {
    const auto seconds = sampleSeconds();
    size_t i = 0;
    for (auto _ : state) {
        const double a = seconds[i & 1023];
        const double b = seconds[(i * 7 + 3) & 1023];
        ++i;
        benchmark::DoNotOptimize(KYVideoEngine::Core::timeLess(a, b));
        benchmark::DoNotOptimize(KYVideoEngine::Core::timeEqual(a, b));
        benchmark::DoNotOptimize(KYVideoEngine::Core::timeCompare(a, b));
    }
}
BENCHMARK(BM_TimeCompareTolerant);

}  // namespace
