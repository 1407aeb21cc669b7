#pragma once

#include <atomic>

namespace KYVideoEngine::Audio {

// A lock for a few instructions' worth of work: a compare-exchange, retried
// at once a few times and then with a yield before each try. Not recursive.
// std::lock_guard<SpinLock> holds it for a scope.
class SpinLock {
public:
    SpinLock() = default;
    SpinLock(const SpinLock&) = delete;
    SpinLock& operator=(const SpinLock&) = delete;

    void lock();
    bool tryLock();
    void unlock() { mValue.store(0, std::memory_order_release); }

private:
    std::atomic<int> mValue{0};
};

}  // namespace KYVideoEngine::Audio
