#pragma once

#include "Render/Core/Semaphore.h"

namespace KYVideoEngine::Core {

// Holds a semaphore of count 1 taken as a lock for a scope: waits on
// construction, signals on destruction (or earlier, through unlock). The
// frame cache's locks and the template managers' locks on the render root
// all go through it.
class SemaphoreLock {
public:
    explicit SemaphoreLock(Semaphore& semaphore) : mSemaphore(&semaphore) { mSemaphore->wait(); }
    ~SemaphoreLock() { unlock(); }
    SemaphoreLock(const SemaphoreLock&) = delete;
    SemaphoreLock& operator=(const SemaphoreLock&) = delete;

    void unlock() {
        if (mSemaphore) mSemaphore->signal(1);
        mSemaphore = nullptr;
    }

private:
    Semaphore* mSemaphore;
};

}  // namespace KYVideoEngine::Core
