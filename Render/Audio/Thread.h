#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <thread>

#include "Render/Audio/CriticalSection.h"
#include "Render/Audio/WaitEvent.h"
#include "Render/Core/ThreadId.h"

namespace KYVideoEngine::Audio {

// A named worker thread whose body is run(). Stopping is cooperative: stop
// asks run() to return (exitRequested turns true) and waits for it; a thread
// is never killed. A Thread can be started again once it has ended.
//
// Priorities run from 0 (idle) to 10 (time critical), 5 by default; -1 means
// 9. The value is stored exactly and applied to the operating system thread
// as well as it allows (an unprivileged process may not raise a thread above
// normal).
class Thread {
public:
    static constexpr int kDefaultPriority = 5;

    // The stack size is kept for the record: std::thread takes the system's.
    explicit Thread(std::string name, size_t stackSize = 0);
    // A class that overrides run() must stop the thread in its own destructor;
    // this one only waits for a thread still running (with a warning).
    virtual ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // The thread's body; it should return soon after exitRequested turns true.
    virtual void run() = 0;

    // Clears the exit request and, when no thread runs, starts one.
    void start();
    // Not running: stores the priority and starts. Running: setPriority.
    void startWithPriority(int priority);
    // Requests exit, wakes the thread and waits at most timeoutMs (negative:
    // without limit, 0: no wait). False when the thread is still running then;
    // it keeps running until it sees the request.
    bool stop(int timeoutMs);
    bool isRunning() const { return mRunning.load(); }
    void requestExit() { mExitRequest.store(1); }
    bool exitRequested() const { return mExitRequest.load() != 0; }
    // exitRequested of the Thread running the caller; false off any Thread.
    static bool currentThreadExitRequested();
    // True once the thread has ended; false when timeoutMs (negative: no
    // limit) ran out first.
    bool waitForExit(int timeoutMs) const;

    // Stores the priority (from the thread itself only applies it) and applies
    // it to a running thread; false when the system refused it.
    bool setPriority(int priority);
    // Applies the priority to the calling thread; false when refused.
    static bool setCurrentThreadPriority(int priority);
    int priority() const { return mPriority.load(); }
    // Applied when the thread begins (not to a running one); 0: any core.
    void setAffinityMask(uint32_t mask) { mAffinityMask.store(mask); }

    // Sleeps on the thread's wake event at most timeoutMs; true when woken.
    bool wait(int timeoutMs) { return mWakeEvent.wait(timeoutMs); }
    void wake() { mWakeEvent.signal(); }

    // The Thread running the caller, or null.
    static Thread* currentThread();
    // The operating system's id of the thread; 0 while none runs.
    Core::ThreadId threadId() const { return mThreadId.load(); }
    const std::string& name() const { return mName; }
    size_t stackSize() const { return mStackSize; }

    static void sleep(int ms);
    static void yield();
    static Core::ThreadId currentThreadId();

private:
    void threadEntry();
    // Joins a thread that has ended (or is about to). Under mStartStopLock.
    void joinEnded();

    const std::string mName;
    const size_t mStackSize;
    std::thread mThread;
    std::atomic<bool> mRunning{false};
    std::atomic<Core::ThreadId> mThreadId{0};
    CriticalSection mStartStopLock;
    WaitEvent mStartEvent;
    WaitEvent mWakeEvent;
    std::atomic<int> mPriority{kDefaultPriority};
    std::atomic<uint32_t> mAffinityMask{0};
    std::atomic<int> mExitRequest{0};
};

}  // namespace KYVideoEngine::Audio
