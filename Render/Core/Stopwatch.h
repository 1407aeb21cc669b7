#pragma once

#include <chrono>
#include <cstdint>

namespace KYVideoEngine::Core {

// Measures durations on the steady (monotonic) clock.
class Stopwatch {
public:
    using Clock = std::chrono::steady_clock;

    Stopwatch() : mStart(Clock::now()) {}
    explicit Stopwatch(Clock::time_point start) : mStart(start) {}

    // Starts again from now and returns the new start.
    Clock::time_point restart();
    Clock::time_point start() const { return mStart; }

    // Whole microseconds since the start, truncated.
    int64_t elapsedMicroseconds() const { return elapsedMicroseconds(Clock::now()); }
    int64_t elapsedMicroseconds(Clock::time_point now) const;
    // elapsedMicroseconds / 1000, truncated.
    int64_t elapsedMilliseconds() const { return elapsedMilliseconds(Clock::now()); }
    int64_t elapsedMilliseconds(Clock::time_point now) const { return elapsedMicroseconds(now) / 1000; }

private:
    Clock::time_point mStart;
};

// The steady clock's time since its (arbitrary) epoch: only differences mean
// anything.
int64_t steadyMicroseconds();
int64_t steadyMilliseconds();

}  // namespace KYVideoEngine::Core
