#include "Render/Audio/WaitEvent.h"

#include <chrono>

namespace KYVideoEngine::Audio {

bool WaitEvent::wait(int timeoutMs) {
    std::unique_lock<std::mutex> lock(mMutex);
    if (timeoutMs < 0) {
        mCondition.wait(lock, [this] { return mSignalled; });
    } else if (!mCondition.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                    [this] { return mSignalled; })) {
        return false;
    }
    if (!mManualReset) mSignalled = false;
    return true;
}

void WaitEvent::signal() {
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mSignalled = true;
    }
    mCondition.notify_all();
}

void WaitEvent::reset() {
    std::lock_guard<std::mutex> lock(mMutex);
    mSignalled = false;
}

}  // namespace KYVideoEngine::Audio
