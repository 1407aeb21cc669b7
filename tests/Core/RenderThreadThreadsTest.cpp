/*
 * Exercises RenderThread with real threads: which thread runs a task, in what order, and when the
 * blocking calls return. Most ordering tests first park the worker in a Blocker task, arrange the
 * queue while nothing can leave it, then open the blocker and drain. Plain variables are shared
 * without locks where a runSync return, a semaphore or a join orders the write before the read.
 * LogCapture counts the warnings.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <latch>
#include <memory>
#include <semaphore>
#include <string>
#include <thread>
#include <vector>

#include "Render/Core/RenderThread.h"
#include "Render/Core/ThreadId.h"
#include "tests/support/LogCapture.h"

using KYVideoEngine::Core::currentThreadId;
using KYVideoEngine::Core::RenderThread;
using KYVideoEngine::Core::ThreadId;
using namespace std::chrono_literals;

namespace {

// Holds the worker inside a task until it is opened.
class Blocker {
public:
    // The latch goes down before the wait, so when waitStarted returns the worker is inside the
    // task and takes nothing else from the queue until open is called.
    void run() {
        mStarted.count_down();
        mOpen.acquire();
    }
    // The task holds a pointer to this Blocker, which therefore has to live until the task has
    // ended.
    RenderThread::Task task() {
        return [this] { run(); };
    }
    void waitStarted() { mStarted.wait(); }
    void open() { mOpen.release(); }

private:
    // A latch counts down only once, so one Blocker serves a single run of its task.
    std::latch mStarted{1};
    std::binary_semaphore mOpen{0};
};

// Returns once every task queued so far has run.
void drain(RenderThread& thread) {
    std::binary_semaphore done{0};
    // Relies on queued tasks running in the order they were added. The marker is not discardable,
    // because a discard that dropped it would leave the acquire below waiting forever.
    thread.runAsync([&done] { done.release(); }, false);
    done.acquire();
}

}  // namespace

TEST(RenderThreadThreads, RunSyncRunsOnTheWorkerAndReturnsWhenDone) {
    RenderThread thread;
    // Asked by several threads at once, before the worker may have started.
    std::vector<ThreadId> ids(4, 0);
    std::vector<std::thread> askers;
    // The vector has its full size already, so the references to its elements stay valid. Each
    // thread writes its own element, and they are read only after the joins.
    for (auto& id : ids) askers.emplace_back([&thread, &id] { id = thread.threadId(); });

    ThreadId ranOn = 0;
    int value = 0;
    thread.runSync([&] {
        ranOn = currentThreadId();
        value = 42;
    });
    EXPECT_EQ(value, 42);
    EXPECT_NE(ranOn, currentThreadId());
    EXPECT_EQ(ranOn, thread.threadId());
    for (auto& asker : askers) asker.join();
    for (ThreadId id : ids) EXPECT_EQ(id, ranOn);
}

TEST(RenderThreadThreads, TasksOnTheWorkerNeverWaitForIt) {
    RenderThread thread;
    std::vector<std::string> order;  // written on the worker only
    thread.runSync([&] {
        order.push_back("outer");
        // On the worker a synchronous call has to run in place. Queued instead, it would wait for
        // a worker that is itself waiting.
        thread.runSync([&] { order.push_back("inner"); });
        order.push_back("outer end");
    });
    EXPECT_EQ(order, (std::vector<std::string>{"outer", "inner", "outer end"}));

    order.clear();
    std::binary_semaphore requeuedRan{0};
    thread.runAsync(
        [&] {
            thread.runSync([&] { order.push_back("inline"); });
            // An asynchronous call is queued even on the worker, so "requeued" comes after "task
            // end".
            thread.runAsync(
                [&] {
                    order.push_back("requeued");
                    requeuedRan.release();
                },
                false);
            // The waiting form is called from the running task itself, so it must not wait for
            // that task to finish. The requeued task survives because it is not discardable.
            thread.discardTasks(true);
            order.push_back("task end");
        },
        false);
    requeuedRan.acquire();
    EXPECT_EQ(order, (std::vector<std::string>{"inline", "task end", "requeued"}));

    bool cancelledRan = false;
    thread.runSync([&] {
        // The worker is busy with the surrounding task, so this one cannot start before cancelAll
        // removes it.
        thread.runAsync([&] { cancelledRan = true; }, false);
        EXPECT_TRUE(thread.hasPendingTasks());
        thread.cancelAll();
        EXPECT_FALSE(thread.hasPendingTasks());
    });
    drain(thread);
    EXPECT_FALSE(cancelledRan);
}

TEST(RenderThreadThreads, AWaitingSyncTaskGoesBeforeTheQueue) {
    RenderThread thread;
    Blocker blocker;
    thread.runAsync(blocker.task(), false);
    blocker.waitStarted();

    std::vector<char> order;  // written on the worker only
    thread.runAsync([&] { order.push_back('a'); }, false);
    // runSync blocks its caller, so it needs a thread of its own while this one holds the blocker.
    std::thread caller([&] { thread.runSync([&] { order.push_back('s'); }); });
    while (!thread.hasPendingSyncTask()) std::this_thread::yield();
    // Opened only once the synchronous task is registered. Any earlier, the worker could take 'a'
    // first and the order would prove nothing.
    blocker.open();
    caller.join();
    drain(thread);
    EXPECT_EQ(order, (std::vector<char>{'s', 'a'}));
    EXPECT_FALSE(thread.hasPendingSyncTask());
}

TEST(RenderThreadThreads, DiscardTasksDropsOnlyDiscardableOnes) {
    RenderThread thread;
    Blocker blocker;
    thread.runAsync(blocker.task(), false);
    blocker.waitStarted();

    std::vector<int> ran;  // written on the worker only
    // Tasks 1 and 3 each hold a copy, so the count returns to 1 only when both closures are
    // destroyed, not merely skipped.
    auto token = std::make_shared<int>(0);
    thread.runAsync([&ran, token] { ran.push_back(1); }, true);
    thread.runAsync([&ran] { ran.push_back(2); }, false);
    thread.runAsync([&ran, token] { ran.push_back(3); }, true);
    thread.runAsync([&ran] { ran.push_back(4); }, false);
    // Must be the form that does not wait: the worker stays in the blocker until it is opened
    // further down, so waiting here would hang.
    thread.discardTasks(false);
    EXPECT_EQ(token.use_count(), 1) << "dropped tasks are destroyed";
    EXPECT_TRUE(thread.hasPendingTasks());

    blocker.open();
    drain(thread);
    EXPECT_EQ(ran, (std::vector<int>{2, 4}));
    EXPECT_FALSE(thread.hasPendingTasks());
}

// A waiting discard and a cancel return only after the task the worker runs
// has finished, even when that task queues more work meanwhile; what it
// queues after the call survives.
TEST(RenderThreadThreads, WaitingDiscardAndCancelReturnAfterTheRunningTask) {
    for (bool cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "cancelAll" : "discardTasks(true)");
        RenderThread thread;
        Blocker blocker;
        std::atomic<bool> runningDone{false};
        std::binary_semaphore followUpRan{0};
        thread.runAsync(
            [&] {
                blocker.run();
                // Queued after the discard or cancel has emptied the queue, so it has to run
                // although it is discardable.
                thread.runAsync([&] { followUpRan.release(); }, true);
                runningDone = true;
            },
            false);
        blocker.waitStarted();
        std::atomic<bool> droppedRan{false};
        // Discardable for discardTasks but not for cancelAll, which has to remove tasks of either
        // kind.
        thread.runAsync([&] { droppedRan = true; }, !cancel);

        std::atomic<bool> returned{false};
        bool doneWhenReturned = false;
        std::thread caller([&] {
            if (cancel) {
                thread.cancelAll();
            } else {
                thread.discardTasks(true);
            }
            // Sampled as soon as the call returns, to record whether the running task had finished
            // by then. The plain bool is read only after the join.
            doneWhenReturned = runningDone;
            returned = true;
        });
        while (thread.hasPendingTasks()) std::this_thread::yield();
        // The queue is already empty, so the call should now be waiting for the running task. The
        // pause gives a call that returns too early time to show itself.
        std::this_thread::sleep_for(2ms);
        EXPECT_FALSE(returned);
        blocker.open();
        caller.join();
        EXPECT_TRUE(doneWhenReturned);
        followUpRan.acquire();
        drain(thread);
        EXPECT_FALSE(droppedRan);
    }
}

TEST(RenderThreadThreads, AnIdleWorkerStopsWithoutAWarning) {
    kytest::LogCapture capture;
    { RenderThread idle; }
    {
        RenderThread used;
        used.runSync([] {});
        drain(used);
    }
    EXPECT_EQ(capture.count("[WARN]"), 0u);
}

namespace {

// Opens the blocker once the stop warning has been written.
class OpeningCapture : public kytest::LogCapture {
public:
    explicit OpeningCapture(Blocker& blocker) : mBlocker(blocker) {}
    // The line is recorded first so that the test can count it. Opening the blocker from here ties
    // the end of the stuck task to the warning, without guessing at times.
    void write(std::string_view line) override {
        LogCapture::write(line);
        if (line.find("did not stop") != std::string_view::npos) mBlocker.open();
    }

private:
    Blocker& mBlocker;
};

}  // namespace

// The worker is stuck in a task when the thread is destroyed: the bounded wait
// runs out with a warning, the destructor still waits for the task to end,
// and the queued tasks are dropped without running.
TEST(RenderThreadThreads, AStopThatTimesOutWarnsThenJoins) {
    // Declared before the capture and the thread, and so destroyed after both, since each of them
    // uses it.
    Blocker blocker;
    OpeningCapture capture(blocker);
    std::atomic<bool> blockerDone{false};
    std::atomic<int> queuedRan{0};
    auto token = std::make_shared<int>(0);
    {
        // A stop limit of 1 ms runs out quickly. Without the warning nothing would open the
        // blocker, and the destructor would not return.
        RenderThread thread(1ms);
        thread.runAsync(
            [&] {
                blocker.run();
                blockerDone = true;
            },
            false);
        blocker.waitStarted();
        // Alternates discardable and other tasks, as stopping has to drop both kinds.
        for (int i = 0; i < 5; ++i) thread.runAsync([&queuedRan, token] { ++queuedRan; }, i % 2 == 0);
    }
    // The flag is set only after the blocker opens, so finding it true here shows that the
    // destructor outlasted its time limit and waited for the task.
    EXPECT_TRUE(blockerDone);
    EXPECT_EQ(queuedRan, 0);
    EXPECT_EQ(token.use_count(), 1);
    EXPECT_EQ(capture.count("[WARN]"), 1u);
    EXPECT_EQ(capture.count("did not stop within 1 ms"), 1u);
}

TEST(RenderThreadThreads, EmptyTasksAreIgnored) {
    kytest::LogCapture capture;
    RenderThread thread;
    // An empty task must return at once instead of waiting for something that cannot run. Each of
    // the two calls logs one warning.
    thread.runSync({});
    thread.runAsync({}, false);
    EXPECT_FALSE(thread.hasPendingTasks());
    EXPECT_EQ(capture.count("[WARN]"), 2u);
}

// Many callers at once: every synchronous task is done when its call returns,
// every queued one runs, and the worker's own data needs no lock.
TEST(RenderThreadThreads, ManyCallersShareTheWorker) {
    RenderThread thread;
    int syncRuns = 0;   // worker only
    int asyncRuns = 0;  // worker only
    std::atomic<bool> stopDiscarding{false};
    // Repeats waiting discards while the callers work. The queued tasks are not discardable, so
    // none of them may be lost.
    std::thread discarder([&] {
        while (!stopDiscarding) thread.discardTasks(true);
    });
    std::vector<std::thread> callers;
    for (int c = 0; c < 4; ++c) {
        callers.emplace_back([&] {
            for (int n = 0; n < 200; ++n) {
                if (n % 2 == 0) {
                    int seen = 0;
                    // Writing to a local of the caller is allowed because runSync returns only
                    // after the task has run. The counter is raised before it is copied, so seen
                    // is at least 1.
                    thread.runSync([&] { seen = ++syncRuns; });
                    EXPECT_GT(seen, 0);
                } else {
                    thread.runAsync([&] { ++asyncRuns; }, false);
                }
            }
        });
    }
    for (auto& caller : callers) caller.join();
    stopDiscarding = true;
    discarder.join();
    drain(thread);
    int syncTotal = 0;
    int asyncTotal = 0;
    // The counters are read on the worker, which is the only thread that touches them. Four
    // callers with 100 even and 100 odd rounds give 400 of each.
    thread.runSync([&] {
        syncTotal = syncRuns;
        asyncTotal = asyncRuns;
    });
    EXPECT_EQ(syncTotal, 400);
    EXPECT_EQ(asyncTotal, 400);
}
