/*
 * Runs a Thread's body on a std::thread and manages its start, stop, priority and CPU affinity.
 * start launches the thread and then signals an event, which the new thread awaits before it
 * applies its own settings and enters run. mStartStopLock serialises starting, stopping and
 * joining, while atomics carry the running state, thread id and exit request between threads.
 * Stopping is cooperative: run has to notice the request and return.
 */
#include "Render/Audio/Thread.h"

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>

#include <chrono>
#include <utility>

#include "Render/Audio/AudioClock.h"
#include "Render/log/corelog.h"

namespace KYVideoEngine::Audio {

namespace {

constexpr int kStartWaitMs = 10000;
constexpr int kExitPollMs = 2;

thread_local Thread* tCurrentThread = nullptr;

int storedPriority(int priority) {
    return priority == -1 ? 9 : priority;
}

// The nice value that stands for a priority of the 0..10 scale, in the steps
// of the priority classes the scale was made for.
int niceValue(int priority) {
    if (priority <= 0) return 19;
    if (priority == 1) return 10;
    if (priority <= 4) return 5;
    if (priority <= 6) return 0;
    if (priority <= 8) return -5;
    if (priority == 9) return -10;
    return -20;
}

// Linux applies this call to the single thread with that id. An id of 0 would mean the caller, so
// it is refused.
bool applyPriority(Core::ThreadId id, int priority) {
    return id != 0 && setpriority(PRIO_PROCESS, static_cast<id_t>(id), niceValue(priority)) == 0;
}

// Bit n stands for CPU n: a mask of 5 selects CPUs 0 and 2.
void applyAffinity(uint32_t mask) {
    cpu_set_t set;
    CPU_ZERO(&set);
    for (int cpu = 0; cpu < 32; ++cpu) {
        if (mask & (uint32_t{1} << cpu)) CPU_SET(cpu, &set);
    }
    pthread_setaffinity_np(pthread_self(), sizeof set, &set);
}

}  // namespace

Thread::Thread(std::string name, size_t stackSize) : mName(std::move(name)), mStackSize(stackSize) {}

Thread::~Thread() {
    if (isRunning()) {
        Core::logWarn("Audio thread '%s' still runs as it is destroyed: waiting for it to end",
                      mName.c_str());
        requestExit();
        wake();
    }
    LockGuard guard(mStartStopLock);
    // Destroying a joinable std::thread terminates the process, so this join is needed, and it
    // waits without limit.
    if (mThread.joinable()) mThread.join();
}

void Thread::start() {
    LockGuard guard(mStartStopLock);
    mExitRequest.store(0);
    if (isRunning()) return;
    // A body that returned by itself leaves mThread joinable, and assigning over it would
    // terminate the process.
    joinEnded();
    // Set before the launch because the new thread clears it at its end; setting it afterwards
    // could overwrite that.
    mRunning.store(true);
    try {
        mThread = std::thread(&Thread::threadEntry, this);
    } catch (const std::system_error&) {
        mRunning.store(false);
        return;
    }
    mStartEvent.signal();
}

// Calls start, and possibly setPriority, with mStartStopLock held, so the lock has to be
// recursive.
void Thread::startWithPriority(int priority) {
    LockGuard guard(mStartStopLock);
    if (isRunning()) {
        setPriority(priority);
        return;
    }
    mPriority.store(storedPriority(priority));
    start();
}

void Thread::threadEntry() {
    tCurrentThread = this;
    mThreadId.store(Core::currentThreadId());
    // If the signal does not come in time, run is skipped and the thread ends.
    if (mStartEvent.wait(kStartWaitMs)) {
        applyPriority(mThreadId.load(), mPriority.load());
        if (const uint32_t mask = mAffinityMask.load()) applyAffinity(mask);
        try {
            run();
        } catch (...) {
            // An exception that leaves the body ends the thread like a return.
        }
    }
    tCurrentThread = nullptr;
    mThreadId.store(0);
    mRunning.store(false);
}

void Thread::joinEnded() {
    if (mThread.joinable()) mThread.join();
}

// A timeout of 0 asks for the exit without waiting, and a negative one waits without limit. On
// false the thread still runs and stays unjoined, so stop can be called again.
bool Thread::stop(int timeoutMs) {
    LockGuard guard(mStartStopLock);
    if (!isRunning()) {
        joinEnded();
        return true;
    }
    requestExit();
    wake();
    if (timeoutMs != 0) waitForExit(timeoutMs);
    if (isRunning()) return false;
    joinEnded();
    return true;
}

bool Thread::currentThreadExitRequested() {
    const Thread* current = currentThread();
    return current && current->exitRequested();
}

bool Thread::waitForExit(int timeoutMs) const {
    const int64_t end = audioClockMillis() + timeoutMs;
    while (isRunning()) {
        if (timeoutMs >= 0 && end < audioClockMillis()) return false;
        sleep(kExitPollMs);
    }
    return true;
}

bool Thread::setPriority(int priority) {
    priority = storedPriority(priority);
    const Core::ThreadId id = mThreadId.load();
    // A thread changing its own priority takes no lock, since stop may hold it while waiting for
    // this very thread. mPriority keeps its old value on this path.
    if (id != 0 && id == currentThreadId()) return setCurrentThreadPriority(priority);
    LockGuard guard(mStartStopLock);
    mPriority.store(priority);
    // A thread still starting applies the stored value itself.
    if (isRunning() && mThreadId.load() != 0) return applyPriority(mThreadId.load(), priority);
    return true;
}

bool Thread::setCurrentThreadPriority(int priority) {
    return applyPriority(currentThreadId(), storedPriority(priority));
}

Thread* Thread::currentThread() {
    return tCurrentThread;
}

void Thread::sleep(int ms) {
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void Thread::yield() {
    std::this_thread::yield();
}

Core::ThreadId Thread::currentThreadId() {
    return Core::currentThreadId();
}

}  // namespace KYVideoEngine::Audio
