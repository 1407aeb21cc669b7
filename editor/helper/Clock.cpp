/*
 * Hands out the installed clock, or the system clock while none is set, through one atomic
 * pointer.
 */
#include "editor/helper/Clock.h"

#include <atomic>

namespace KYZUVideoEngine::Cutbench {

namespace {

class SystemClock : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

const SystemClock gSystemClock;
std::atomic<const Clock*> gInstalled{nullptr};

}  // namespace

const Clock& Clock::current() {
    // Acquire pairs with the release in install, so a reader sees the clock fully built.
    const Clock* installed = gInstalled.load(std::memory_order_acquire);
    return installed ? *installed : gSystemClock;
}

void Clock::install(const Clock* clock) {
    gInstalled.store(clock, std::memory_order_release);
}

}  // namespace KYZUVideoEngine::Cutbench
