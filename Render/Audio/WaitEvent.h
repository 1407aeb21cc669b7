#pragma once

#include <condition_variable>
#include <mutex>

namespace KYVideoEngine::Audio {

// A flag that threads wait on. signal sets it and wakes every waiter; an
// auto-reset event clears it again as a wait returns with it, a manual-reset
// one keeps it until reset. Safe for any number of waiters and signallers.
class WaitEvent {
public:
    explicit WaitEvent(bool manualReset = false) : mManualReset(manualReset) {}
    WaitEvent(const WaitEvent&) = delete;
    WaitEvent& operator=(const WaitEvent&) = delete;

    // Waits for the flag, at most timeoutMs milliseconds (negative: without
    // limit). False when the time ran out first.
    bool wait(int timeoutMs);
    void signal();
    void reset();

private:
    const bool mManualReset;
    std::mutex mMutex;
    std::condition_variable mCondition;
    bool mSignalled = false;
};

}  // namespace KYVideoEngine::Audio
