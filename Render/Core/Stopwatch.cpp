#include "Render/Core/Stopwatch.h"

namespace KYVideoEngine::Core {

Stopwatch::Clock::time_point Stopwatch::restart() {
    mStart = Clock::now();
    return mStart;
}

int64_t Stopwatch::elapsedMicroseconds(Clock::time_point now) const {
    return std::chrono::duration_cast<std::chrono::microseconds>(now - mStart).count();
}

int64_t steadyMicroseconds() {
    return std::chrono::duration_cast<std::chrono::microseconds>(Stopwatch::Clock::now().time_since_epoch())
        .count();
}

int64_t steadyMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Stopwatch::Clock::now().time_since_epoch())
        .count();
}

}  // namespace KYVideoEngine::Core
