#pragma once

#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "Render/Core/Semaphore.h"
#include "Render/Core/ThreadId.h"

namespace KYVideoEngine::Core {

// A worker thread that runs tasks handed to it, one at a time: synchronously
// (the caller waits for the task to finish) or asynchronously through a queue
// in arrival order. A synchronous task that is waiting goes before the queue.
// Every operation may be called from any thread, the worker included (from
// inside a task), where it never waits for the worker itself.
class RenderThread {
public:
    using Task = std::function<void()>;

    // How long the destructor waits for the worker before it warns that the
    // worker is stuck in a task (it still waits for it to end).
    static constexpr std::chrono::milliseconds kDefaultStopTimeout{3000};

    explicit RenderThread(std::chrono::milliseconds stopTimeout = kDefaultStopTimeout);
    // Stops the worker and waits for it to end. The worker finishes the task it
    // is running, if any, and then ends; tasks still queued are dropped without
    // running.
    virtual ~RenderThread();
    RenderThread(const RenderThread&) = delete;
    RenderThread& operator=(const RenderThread&) = delete;

    // Runs the task on the worker and returns when it has finished. On the
    // worker itself the task runs inline at once. An empty task is ignored.
    void runSync(Task task);
    // Appends the task to the queue and returns at once. A discardable task
    // may be dropped by discardTasks before it runs. An empty task is ignored.
    void runAsync(Task task, bool discardable);

    // Whether queued tasks wait to run.
    bool hasPendingTasks();
    // Whether a synchronous task has been handed over and not yet taken by the
    // worker.
    bool hasPendingSyncTask();

    // Removes every queued discardable task, keeping the others in order.
    // With waitForRunning (and off the worker) it also waits until a task the
    // worker is running has finished.
    void discardTasks(bool waitForRunning);
    // Empties the queue. Off the worker it also waits until a task the worker
    // is running has finished. A synchronous task already handed over still
    // runs: its caller is waiting for it.
    void cancelAll();

    // The worker's thread id; waits until the worker has published it.
    ThreadId threadId();
    // Waits until the worker has ended, which only the destructor starts.
    void join();

private:
    struct QueuedTask {
        Task task;
        bool discardable;
    };

    // What the worker publishes about itself.
    struct WorkerState {
        std::atomic<bool> started{false};
        ThreadId threadId = 0;
        Semaphore idReady{0};
        Semaphore finished{0};
    };

    void run();
    void runNextTask();
    bool onWorkerThread();
    // Blocks until the worker is not running a queued task.
    void waitForRunningTask();

    std::unique_ptr<WorkerState> mState;
    std::unique_ptr<std::thread> mThread;
    std::chrono::milliseconds mStopTimeout;

    // Lock order: mSyncCaller, mSyncSlot, mQueueLock, mRunningLock.
    Semaphore mSyncDone{0};
    Semaphore mSyncSlot{1};
    Semaphore mSyncCaller{1};
    Semaphore mQueueLock{1};
    Semaphore mRunningLock{1};
    Semaphore mWorkAvailable{0};

    // Both are guarded by mQueueLock.
    Task mSyncTask;
    std::deque<QueuedTask> mQueue;

    std::atomic<bool> mStopping{false};
    std::mutex mJoinMutex;
};

}  // namespace KYVideoEngine::Core
