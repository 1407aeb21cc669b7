/*
 * Checks a pool of three worker threads: the order in which tasks are taken, exceptions thrown by
 * tasks, clearing, restarting and stopping. Gate holds a worker inside a task and Record notes
 * what ran and on which thread, so the tests synchronise on events rather than on guessed delays.
 * Where the state of the queue matters, all workers are first blocked on gates, so nothing is
 * taken while the test fills or clears it.
 */
#include "Render/Media/ThreadPool.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include "tests/support/LogCapture.h"

using namespace KYVideoEngine::Core;
using namespace std::chrono_literals;

namespace {

// Blocks the tasks that wait on it until it is opened.
class Gate {
public:
    // Opening is permanent: a task that reaches wait() later passes straight through, so it does
    // not matter which side comes first.
    void open() {
        std::lock_guard<std::mutex> lock(mMutex);
        mOpen = true;
        mChanged.notify_all();
    }
    void wait() {
        std::unique_lock<std::mutex> lock(mMutex);
        // The predicate is checked before sleeping and after each wake-up, which covers a gate
        // already open as well as spurious wake-ups.
        mChanged.wait(lock, [this] { return mOpen; });
    }

private:
    std::mutex mMutex;
    std::condition_variable mChanged;
    bool mOpen = false;
};

// What the tasks did, in the order they did it.
class Record {
public:
    void add(int value) {
        std::lock_guard<std::mutex> lock(mMutex);
        mValues.push_back(value);
        // A set, so a worker that runs many tasks counts once in threadCount().
        mThreads.insert(std::this_thread::get_id());
        mChanged.notify_all();
    }
    // Waits (at most 10 s, a hang guard) until count values are there.
    bool waitFor(size_t count) {
        std::unique_lock<std::mutex> lock(mMutex);
        // True means at least count values, not exactly that many. Tests that care about extra
        // ones compare values() afterwards.
        return mChanged.wait_for(lock, 10s, [&] { return mValues.size() >= count; });
    }
    std::vector<int> values() {
        std::lock_guard<std::mutex> lock(mMutex);
        return mValues;
    }
    size_t threadCount() {
        std::lock_guard<std::mutex> lock(mMutex);
        return mThreads.size();
    }

private:
    std::mutex mMutex;
    std::condition_variable mChanged;
    std::vector<int> mValues;
    std::set<std::thread::id> mThreads;
};

// Occupies every worker until its gate opens; returns once all three are busy.
void occupyWorkers(ThreadPool& pool, Gate (&gates)[3], Record& started) {
    for (int i = 0; i < 3; ++i) {
        // A blocked worker cannot take a second task, so three recorded starts mean three
        // different workers. Which worker sits behind which gate is left open.
        pool.addTask([&gates, &started, i] {
            started.add(i);
            gates[i].wait();
        });
    }
    ASSERT_TRUE(started.waitFor(3));
}

}  // namespace

TEST(ThreadPoolThreadsTest, ThreeWorkersRunEveryTask) {
    ThreadPool pool;
    pool.start();
    // A second start must not add workers: the count stays at 3.
    pool.start();
    EXPECT_EQ(pool.threadCount(), 3u);
    Record record;
    for (int i = 0; i < 60; ++i) pool.addTask([&record, i] { record.add(i); });
    ASSERT_TRUE(record.waitFor(60));
    // An upper bound only, since a quick worker may run most of these short tasks before the
    // others wake.
    EXPECT_LE(record.threadCount(), 3u);
    auto values = record.values();
    // Sixty distinct numbers show that each task ran, which a plain count would not if one had run
    // twice in place of another.
    EXPECT_EQ(std::set<int>(values.begin(), values.end()).size(), 60u);
    pool.stop();
    EXPECT_EQ(pool.threadCount(), 0u);
}

TEST(ThreadPoolThreadsTest, HigherPriorityTaskIsTakenNext) {
    ThreadPool pool;
    pool.start();
    Gate gates[3];
    Record started;
    occupyWorkers(pool, gates, started);

    Record order;
    // Tasks from addTask rank between high and low. All four record the same value because the
    // order among equal priorities is not fixed.
    for (int i = 0; i < 4; ++i) pool.addTask([&order] { order.add(2); });
    // Queued after the four normal tasks and still expected first, so priority decides and not the
    // time of arrival.
    pool.pushTask({ThreadPool::kTaskPriorityHigh, [&order] { order.add(1); }});
    pool.pushTask({ThreadPool::kTaskPriorityLow, [&order] { order.add(3); }});
    // One worker drains the queue alone, so the order it takes is the order recorded.
    gates[0].open();
    ASSERT_TRUE(order.waitFor(6));
    EXPECT_EQ(order.values(), (std::vector<int>{1, 2, 2, 2, 2, 3}));
    gates[1].open();
    gates[2].open();
}

TEST(ThreadPoolThreadsTest, ThrowingTaskIsLoggedAndThePoolGoesOn) {
    kytest::LogCapture log;
    ThreadPool pool;
    pool.start();
    Record record;
    pool.addTask([] { throw std::runtime_error("decoder exploded"); });
    // Not derived from std::exception, so there is no message to log and the second wording is
    // expected.
    pool.addTask([] { throw 42; });
    for (int i = 0; i < 10; ++i) pool.addTask([&record, i] { record.add(i); });
    // There are more throwing and recording tasks than workers, so the ten values also show that
    // an exception does not end its worker.
    ASSERT_TRUE(record.waitFor(10));
    // Equal priorities leave in heap order, and a task taken just as the pool
    // stops goes back to the queue, so wait for the failures themselves.
    const char* const failed = "[ERROR] [KYVideoEngineCore]: ThreadPool: a task failed: decoder exploded";
    const char* const unknown =
        "[ERROR] [KYVideoEngineCore]: ThreadPool: a task failed with an unknown exception";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Ends as soon as both messages are there. After 10 s it gives up and the expectations below
    // report what is missing.
    while (!(log.contains(failed) && log.contains(unknown)) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    pool.stop();
    EXPECT_TRUE(log.contains(failed));
    EXPECT_TRUE(log.contains(unknown));
}

TEST(ThreadPoolThreadsTest, ClearedTasksNeverRunAndQueuedOnesSurviveARestart) {
    ThreadPool pool;
    // Clearing a pool that was never started, with an empty queue, has to be harmless.
    pool.clearTasks();
    Record record;
    // Added while stopped: waits for the start.
    pool.addTask([&record] { record.add(7); });
    EXPECT_EQ(pool.queuedTaskCount(), 1u);
    pool.start();
    ASSERT_TRUE(record.waitFor(1));

    Gate gates[3];
    Record started;
    occupyWorkers(pool, gates, started);
    // The value -1 is a marker: if a cleared task ran after all, it would show up in the final
    // comparison.
    for (int i = 0; i < 5; ++i) pool.addTask([&record] { record.add(-1); });
    pool.clearTasks();
    EXPECT_EQ(pool.queuedTaskCount(), 0u);
    // Added after the clearing, so it must survive while the five before it are gone.
    pool.addTask([&record] { record.add(8); });
    for (Gate& gate : gates) gate.open();
    ASSERT_TRUE(record.waitFor(2));

    // Stopping keeps what is queued.
    pool.stop();
    pool.addTask([&record] { record.add(9); });
    pool.start();
    ASSERT_TRUE(record.waitFor(3));
    pool.stop();
    // The order is exact because each value was waited for before the next task was added.
    EXPECT_EQ(record.values(), (std::vector<int>{7, 8, 9}));
}

TEST(ThreadPoolThreadsTest, StopOfIdleWorkersIsPrompt) {
    ThreadPool pool;
    pool.start();
    // Idle workers sleep until there is work, so stop() has to wake them instead of waiting for a
    // task to arrive.
    const auto before = std::chrono::steady_clock::now();
    pool.stop();
    EXPECT_LT(std::chrono::steady_clock::now() - before, 1s);
    EXPECT_FALSE(pool.running());
}

TEST(ThreadPoolThreadsTest, StopWarnsAboutALongTaskAndWaitsForIt) {
    kytest::LogCapture log;
    std::atomic<bool> finished{false};
    {
        // The 50 ms are the time after which stop() warns, not a limit after which it gives up.
        ThreadPool pool(50ms);
        pool.start();
        Gate gate;
        Record started;
        pool.addTask([&] {
            started.add(0);
            gate.wait();
            finished.store(true);
        });
        ASSERT_TRUE(started.waitFor(1));
        // A thread of its own has to open the gate, because stop() blocks this one until the task
        // ends. The gate opens after 200 ms, well past the 50 ms limit.
        std::thread opener([&gate] {
            std::this_thread::sleep_for(200ms);
            gate.open();
        });
        pool.stop();
        // Set as the last step of the task, so true here shows that stop() returned only after the
        // task was done.
        EXPECT_TRUE(finished.load());
        opener.join();
    }
    EXPECT_TRUE(
        log.contains("[WARN] [KYVideoEngineCore]: ThreadPool: 1 worker(s) did not stop within 50 ms"));
}
