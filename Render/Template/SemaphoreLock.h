#pragma once

#include "Render/Core/Semaphore.h"

namespace KYVideoEngine::Core {

// Holds a semaphore used as a lock (count 1) for one scope.
class SemaphoreLock {
public:
    explicit SemaphoreLock(Semaphore* semaphore) : mSemaphore(semaphore) {
        if (mSemaphore) mSemaphore->wait();
    }
    ~SemaphoreLock() {
        if (mSemaphore) mSemaphore->signal(1);
    }
    SemaphoreLock(const SemaphoreLock&) = delete;
    SemaphoreLock& operator=(const SemaphoreLock&) = delete;

private:
    Semaphore* mSemaphore;
};

}  // namespace KYVideoEngine::Core
