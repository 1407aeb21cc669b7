#pragma once

#include <mutex>

namespace KYVideoEngine::Audio {

// The audio engine's lock: recursive, so a thread that holds it may take it
// again (and must give it back as often).
class CriticalSection {
public:
    CriticalSection() = default;
    virtual ~CriticalSection() = default;
    CriticalSection(const CriticalSection&) = delete;
    CriticalSection& operator=(const CriticalSection&) = delete;

    void lock() { mMutex.lock(); }
    bool tryLock() { return mMutex.try_lock(); }
    void unlock() { mMutex.unlock(); }

    // The standard names, so that std::unique_lock and friends take it.
    bool try_lock() { return tryLock(); }

private:
    std::recursive_mutex mMutex;
};

// Holds a critical section for its own lifetime.
class LockGuard {
public:
    explicit LockGuard(CriticalSection& section) : mSection(section) { mSection.lock(); }
    ~LockGuard() { mSection.unlock(); }
    LockGuard(const LockGuard&) = delete;
    LockGuard& operator=(const LockGuard&) = delete;

private:
    CriticalSection& mSection;
};

// Gives a held critical section back for its own lifetime and takes it again
// at its end.
class UnlockGuard {
public:
    explicit UnlockGuard(CriticalSection& section) : mSection(section) { mSection.unlock(); }
    ~UnlockGuard() { mSection.lock(); }
    UnlockGuard(const UnlockGuard&) = delete;
    UnlockGuard& operator=(const UnlockGuard&) = delete;

private:
    CriticalSection& mSection;
};

}  // namespace KYVideoEngine::Audio
