#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "Render/Core/Semaphore.h"

namespace KYVideoEngine::Core {

// Three worker threads that run parameterless tasks in priority order (the
// smallest value first; tasks of equal priority leave in heap order, not in
// the order they came). The decoded-frame cache submits its decodes here and
// drops the queued ones whenever the play position moves.
class ThreadPool {
public:
    enum taskPriorityE : int32_t {
        kTaskPriorityHigh = 1,
        kTaskPriorityNormal = 2,
        kTaskPriorityLow = 3,
    };
    using Task = std::function<void()>;
    using PrioritizedTask = std::pair<taskPriorityE, Task>;

    static constexpr int kWorkerCount = 3;
    // How long stop waits for the workers before it warns that a task is
    // still running (it goes on waiting for it: no thread is ever killed).
    static constexpr std::chrono::milliseconds kDefaultStopTimeout{3000};

    explicit ThreadPool(std::chrono::milliseconds stopTimeout = kDefaultStopTimeout);
    // Stops the workers when they run.
    ~ThreadPool();
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    // Starts the three workers; nothing when they already run.
    void start();
    // Lets each worker finish the task it runs and joins them all. Queued
    // tasks stay queued for the next start. Not from inside a task.
    void stop();
    bool running() const { return mRunning.load(); }
    // Worker threads that exist (3 while running, 0 when stopped).
    size_t threadCount();

    // Queues the task with the normal priority.
    void addTask(Task task);
    void pushTask(PrioritizedTask task);
    // Drops every queued task (their captures are released outside the
    // lock); tasks already running go on. Callable from inside a task.
    void clearTasks();
    size_t queuedTaskCount();

private:
    void workerLoop();
    // The top task, or an empty one when there is none or the pool stops.
    PrioritizedTask takeTask();
    void runTask(const Task& task);
    void joinAll();

    std::vector<std::unique_ptr<std::thread>> mThreads;
    // A heap over priority only, the smallest value on top.
    std::vector<PrioritizedTask> mQueue;
    std::atomic<bool> mRunning{false};
    Semaphore mThreadsLock{1};
    Semaphore mQueueLock{1};
    // One count per wake-up owed to a worker.
    Semaphore mWorkSignal{0};
    // One count per worker that has left its loop.
    Semaphore mWorkerExited{0};
    std::chrono::milliseconds mStopTimeout;
};

}  // namespace KYVideoEngine::Core
