#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace KYVideoEngine::Core {

// A counting semaphore without an owner. With an initial count of 1 it is the
// engine's lock (wait to take, signal(1) to give back); it is not recursive, so
// a thread that waits twice on such a lock blocks itself. With an initial count
// of 0 it is a signal. Safe to use from any thread; it must not be destroyed
// while a thread waits on it.
class Semaphore {
public:
    // The largest count the semaphore holds (the largest signed 32-bit value).
    static constexpr std::int32_t kMaximumCount = 2147483647;

    // A negative initial count is taken as 0, with a warning. The count
    // never rises above maximumCount (at least 1; an initial count above it
    // is lowered to it): a lock that must stay binary is made with 1.
    explicit Semaphore(int initialCount, int maximumCount = kMaximumCount);
    virtual ~Semaphore();
    Semaphore(const Semaphore&) = delete;
    Semaphore& operator=(const Semaphore&) = delete;

    // Blocks without a time limit until the count is positive, then takes one.
    // Always true: the wait cannot fail.
    bool wait();
    // Takes one count if there is one, without blocking.
    bool tryWait();
    // Waits at most the given time for a count; true when one was taken.
    bool waitFor(std::chrono::milliseconds timeout);
    // Adds count to the count and wakes as many waiters. A count that is not
    // positive, or that would raise the count above the maximum, changes
    // nothing and gives false.
    bool signal(int count);

private:
    std::mutex mMutex;
    std::condition_variable mAvailable;
    std::int32_t mMaximum;
    std::int32_t mCount;
};

}  // namespace KYVideoEngine::Core
