#include "Render/Core/RenderThread.h"

#include <utility>

#include "Render/log/corelog.h"

namespace KYVideoEngine::Core {

RenderThread::RenderThread(std::chrono::milliseconds stopTimeout)
    : mState(std::make_unique<WorkerState>()), mStopTimeout(stopTimeout) {
    // Started last: the worker uses every member from its first instruction.
    mThread = std::make_unique<std::thread>([this] { run(); });
}

RenderThread::~RenderThread() {
    mStopping.store(true);
    mWorkAvailable.signal(1);
    if (!mState->finished.waitFor(mStopTimeout)) {
        logWarn("RenderThread: worker %u did not stop within %lld ms, waiting for its task to end",
                threadId(), static_cast<long long>(mStopTimeout.count()));
    }
    join();
}

void RenderThread::run() {
    mState->threadId = currentThreadId();
    mState->idReady.signal(1);
    mState->started.store(true, std::memory_order_release);
    while (!mStopping.load()) {
        mWorkAvailable.wait();
        if (mStopping.load()) break;
        runNextTask();
    }
    mState->finished.signal(1);
}

// One wake-up runs at most one task. Wake-ups left over after a cancel or a
// discard find nothing and go back to waiting.
void RenderThread::runNextTask() {
    mQueueLock.wait();
    if (mSyncTask) {
        Task task = std::move(mSyncTask);
        mSyncTask = nullptr;
        mQueueLock.signal(1);
        task();
        // The task's captures go before its caller is released.
        task = nullptr;
        mSyncDone.signal(1);
        mSyncSlot.signal(1);
        return;
    }
    if (mQueue.empty()) {
        mQueueLock.signal(1);
        return;
    }
    Task task = std::move(mQueue.front().task);
    mQueue.pop_front();
    // Taken before the queue is let go, so that a task is always either in
    // the queue or covered by the running lock: discardTasks and cancelAll
    // then never return while a task they did not see is about to start.
    mRunningLock.wait();
    mQueueLock.signal(1);
    task();
    task = nullptr;
    mRunningLock.signal(1);
}

void RenderThread::runSync(Task task) {
    if (!task) {
        logWarn("RenderThread: empty synchronous task ignored");
        return;
    }
    if (onWorkerThread()) {
        task();
        return;
    }
    mSyncCaller.wait();
    mSyncSlot.wait();
    mQueueLock.wait();
    mSyncTask = std::move(task);
    mQueueLock.signal(1);
    mWorkAvailable.signal(1);
    mSyncDone.wait();
    mSyncCaller.signal(1);
}

void RenderThread::runAsync(Task task, bool discardable) {
    if (!task) {
        logWarn("RenderThread: empty task ignored");
        return;
    }
    mQueueLock.wait();
    mQueue.push_back({std::move(task), discardable});
    mQueueLock.signal(1);
    mWorkAvailable.signal(1);
}

bool RenderThread::hasPendingTasks() {
    mQueueLock.wait();
    const bool pending = !mQueue.empty();
    mQueueLock.signal(1);
    return pending;
}

bool RenderThread::hasPendingSyncTask() {
    mQueueLock.wait();
    const bool pending = static_cast<bool>(mSyncTask);
    mQueueLock.signal(1);
    return pending;
}

void RenderThread::discardTasks(bool waitForRunning) {
    std::deque<QueuedTask> dropped;
    mQueueLock.wait();
    std::deque<QueuedTask> kept;
    for (auto& entry : mQueue) {
        (entry.discardable ? dropped : kept).push_back(std::move(entry));
    }
    mQueue.swap(kept);
    mQueueLock.signal(1);
    // The running task is waited for after the queue is let go: it may queue
    // more work itself, which would otherwise wait for this call for ever.
    if (waitForRunning && !onWorkerThread()) waitForRunningTask();
}

void RenderThread::cancelAll() {
    std::deque<QueuedTask> dropped;
    if (onWorkerThread()) {
        mQueueLock.wait();
        dropped.swap(mQueue);
        mQueueLock.signal(1);
        return;
    }
    // Holding the slot, no synchronous task is waiting or running.
    mSyncSlot.wait();
    mQueueLock.wait();
    dropped.swap(mQueue);
    mQueueLock.signal(1);
    waitForRunningTask();
    mSyncSlot.signal(1);
}

void RenderThread::waitForRunningTask() {
    mRunningLock.wait();
    mRunningLock.signal(1);
}

ThreadId RenderThread::threadId() {
    if (!mState->started.load(std::memory_order_acquire)) {
        mState->idReady.wait();
        // Passed on, so that every caller that came this early gets through.
        mState->idReady.signal(1);
    }
    return mState->threadId;
}

bool RenderThread::onWorkerThread() {
    return currentThreadId() == threadId();
}

void RenderThread::join() {
    if (onWorkerThread()) {
        logWarn("RenderThread: the worker cannot join itself");
        return;
    }
    std::lock_guard<std::mutex> lock(mJoinMutex);
    if (mThread->joinable()) mThread->join();
}

}  // namespace KYVideoEngine::Core
