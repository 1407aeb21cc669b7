#include "Render/Core/Semaphore.h"

#include <algorithm>

#include "Render/log/corelog.h"

namespace KYVideoEngine::Core {
namespace {

std::int32_t validInitialCount(int initialCount) {
    if (initialCount < 0) {
        logWarn("Semaphore: negative initial count %d, starting at 0", initialCount);
        return 0;
    }
    return initialCount;
}

}  // namespace

Semaphore::Semaphore(int initialCount, int maximumCount)
    : mMaximum(maximumCount < 1 ? 1 : maximumCount),
      mCount(std::min(validInitialCount(initialCount), mMaximum)) {}

Semaphore::~Semaphore() = default;

bool Semaphore::wait() {
    std::unique_lock<std::mutex> lock(mMutex);
    mAvailable.wait(lock, [this] { return mCount > 0; });
    --mCount;
    return true;
}

bool Semaphore::tryWait() {
    std::lock_guard<std::mutex> lock(mMutex);
    if (mCount <= 0) return false;
    --mCount;
    return true;
}

bool Semaphore::waitFor(std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(mMutex);
    if (!mAvailable.wait_for(lock, timeout, [this] { return mCount > 0; })) return false;
    --mCount;
    return true;
}

bool Semaphore::signal(int count) {
    // Waking under the lock lets a woken waiter destroy the semaphore at once
    // (a signal used as "done") without this call touching it afterwards.
    std::lock_guard<std::mutex> lock(mMutex);
    if (count <= 0 || count > mMaximum - mCount) return false;
    mCount += count;
    if (count == 1) {
        mAvailable.notify_one();
    } else {
        mAvailable.notify_all();
    }
    return true;
}

}  // namespace KYVideoEngine::Core
