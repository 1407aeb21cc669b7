/*
 * Checks Semaphore across threads: a wait blocks until a signal, one signal can release several
 * waiters, and a count of 1 works as a lock. Latches report how far the threads have come, and
 * each test joins its threads before it reads the final state.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <latch>
#include <thread>
#include <vector>

#include "Render/Core/Semaphore.h"

using KYVideoEngine::Core::Semaphore;
using namespace std::chrono_literals;

TEST(SemaphoreThreads, SecondWaitBlocksUntilASignal) {
    Semaphore lock(1);
    ASSERT_TRUE(lock.wait());
    std::atomic<bool> passed{false};
    std::latch started(1);
    std::thread waiter([&] {
        started.count_down();
        lock.wait();
        passed = true;
    });
    // The latch opens just before the waiter calls wait, so it proves that the thread runs, not
    // that it is blocked yet.
    started.wait();
    // Gives a semaphore that does not block the chance to show it.
    std::this_thread::sleep_for(2ms);
    EXPECT_FALSE(passed);
    EXPECT_TRUE(lock.signal(1));
    waiter.join();
    EXPECT_TRUE(passed);
    EXPECT_FALSE(lock.tryWait());
}

TEST(SemaphoreThreads, OneSignalOfThreeReleasesThreeWaiters) {
    Semaphore wake(0);
    std::latch woken(3);
    std::vector<std::thread> workers;
    for (int i = 0; i < 3; ++i) {
        workers.emplace_back([&] {
            wake.wait();
            woken.count_down();
        });
    }
    EXPECT_TRUE(wake.signal(3));
    // Passes once three waits have returned, whether they began before or after the signal.
    woken.wait();
    for (auto& worker : workers) worker.join();
    EXPECT_FALSE(wake.tryWait());
}

TEST(SemaphoreThreads, ALockExcludesOtherThreads) {
    Semaphore lock(1);
    int counter = 0;  // guarded by the lock alone
    std::vector<std::thread> workers;
    for (int i = 0; i < 4; ++i) {
        workers.emplace_back([&] {
            for (int n = 0; n < 1000; ++n) {
                lock.wait();
                ++counter;
                lock.signal(1);
            }
        });
    }
    for (auto& worker : workers) worker.join();
    // Four threads add 1000 each; a lost update would leave less.
    EXPECT_EQ(counter, 4000);
}
