/*
 * Runs queued tasks on a fixed set of worker threads. A task enters the heap under mQueueLock,
 * followed by one count on mWorkSignal; a worker wakes on a count, takes the top task and runs it
 * with no lock held. Counts and tasks need not match, since a surplus wake-up finds an empty queue
 * and the worker goes back to waiting. Stopping clears mRunning, wakes the workers, and joins them
 * once they have reported on mWorkerExited or the time limit has passed.
 */
#include "Render/Media/ThreadPool.h"

#include <algorithm>
#include <exception>

#include "Render/log/corelog.h"

namespace KYVideoEngine::Core {
namespace {

// The heap keeps the smallest priority value on top.
bool lowerPriority(const ThreadPool::PrioritizedTask& a, const ThreadPool::PrioritizedTask& b) {
    return a.first > b.first;
}

}  // namespace

ThreadPool::ThreadPool(std::chrono::milliseconds stopTimeout) : mStopTimeout(stopTimeout) {}

ThreadPool::~ThreadPool() {
    if (mRunning.load()) stop();
}

void ThreadPool::start() {
    // The exchange lets just one of several concurrent callers create the threads.
    if (mRunning.exchange(true)) return;
    mThreadsLock.wait();
    mThreads.reserve(kWorkerCount);
    for (int i = 0; i < kWorkerCount; ++i) {
        mThreads.push_back(std::make_unique<std::thread>(&ThreadPool::workerLoop, this));
    }
    mThreadsLock.signal(1);
}

void ThreadPool::stop() {
    mRunning.store(false);
    // The flag has to be cleared first: each worker then waits at most once more, so one count per
    // worker releases them all.
    mWorkSignal.signal(kWorkerCount);
    joinAll();
}

void ThreadPool::joinAll() {
    mThreadsLock.wait();
    // One deadline serves the whole group: of 3000 ms, a first worker that needs 1000 leaves 2000
    // for the others. Past it the wait is 0 ms, which still counts a worker that has already
    // signalled.
    const auto deadline = std::chrono::steady_clock::now() + mStopTimeout;
    size_t exited = 0;
    for (; exited < mThreads.size(); ++exited) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                          std::chrono::steady_clock::now());
        if (!mWorkerExited.waitFor(std::max(left, std::chrono::milliseconds(0)))) break;
    }
    if (exited < mThreads.size()) {
        logWarn("ThreadPool: %zu worker(s) did not stop within %lld ms, waiting for their tasks to end",
                mThreads.size() - exited, static_cast<long long>(mStopTimeout.count()));
    }
    for (auto& thread : mThreads) {
        if (thread->joinable()) thread->join();
    }
    // Every worker has signalled by now; the counts of those not waited for go.
    for (; exited < mThreads.size(); ++exited) mWorkerExited.wait();
    mThreads.clear();
    mThreadsLock.signal(1);
}

size_t ThreadPool::threadCount() {
    mThreadsLock.wait();
    size_t count = mThreads.size();
    mThreadsLock.signal(1);
    return count;
}

void ThreadPool::addTask(Task task) {
    pushTask({kTaskPriorityNormal, std::move(task)});
}

void ThreadPool::pushTask(PrioritizedTask task) {
    mQueueLock.wait();
    mQueue.push_back(std::move(task));
    std::push_heap(mQueue.begin(), mQueue.end(), lowerPriority);
    mQueueLock.signal(1);
    mWorkSignal.signal(1);
}

void ThreadPool::clearTasks() {
    // Destroyed when the function returns, after the unlock: a capture whose destructor calls the
    // pool would otherwise block on mQueueLock.
    std::vector<PrioritizedTask> dropped;
    mQueueLock.wait();
    mQueue.swap(dropped);
    mQueueLock.signal(1);
}

size_t ThreadPool::queuedTaskCount() {
    mQueueLock.wait();
    size_t count = mQueue.size();
    mQueueLock.signal(1);
    return count;
}

void ThreadPool::workerLoop() {
    while (mRunning.load()) {
        mWorkSignal.wait();
        PrioritizedTask task = takeTask();
        if (!task.second) continue;
        if (mRunning.load()) {
            runTask(task.second);
        } else {
            // Taken just as the pool stopped: it stays queued for the next start.
            pushTask(std::move(task));
        }
    }
    mWorkerExited.signal(1);
}

ThreadPool::PrioritizedTask ThreadPool::takeTask() {
    PrioritizedTask task{kTaskPriorityNormal, nullptr};
    mQueueLock.wait();
    if (!mQueue.empty() && mRunning.load()) {
        std::pop_heap(mQueue.begin(), mQueue.end(), lowerPriority);
        task = std::move(mQueue.back());
        mQueue.pop_back();
        // Passes the wake-up on while tasks remain, so one count is enough to get the whole queue
        // moving.
        if (!mQueue.empty()) mWorkSignal.signal(1);
    }
    mQueueLock.signal(1);
    return task;
}

void ThreadPool::runTask(const Task& task) {
    // A failing decode must not take the host down: the worker logs and goes on.
    try {
        // An exception that left the thread's function would end the process through
        // std::terminate.
        task();
    } catch (const std::exception& error) {
        logError("ThreadPool: a task failed: %s", error.what());
    } catch (...) {
        logError("ThreadPool: a task failed with an unknown exception");
    }
}

}  // namespace KYVideoEngine::Core
