/*
 * Takes the lock by moving an atomic from 0 to 1, with 21 immediate tries before the yielding
 * loop.
 */
#include "Render/Audio/SpinLock.h"

#include <thread>

namespace KYVideoEngine::Audio {

namespace {
constexpr int kQuickRetries = 20;
}

bool SpinLock::tryLock() {
    int expected = 0;
    // Acquire pairs with the release in unlock, so a new holder sees the previous holder's writes.
    return mValue.compare_exchange_strong(expected, 1, std::memory_order_acquire, std::memory_order_relaxed);
}

void SpinLock::lock() {
    for (int i = 0; i <= kQuickRetries; ++i) {
        if (tryLock()) return;
    }
    while (true) {
        std::this_thread::yield();
        if (tryLock()) return;
    }
}

}  // namespace KYVideoEngine::Audio
