/*
 * Checks on a single thread how Semaphore counts: what the initial count and the maximum allow,
 * which signals are refused, and how the three kinds of wait take counts. Many tests read the
 * count by emptying the semaphore through drain, so whatever follows a drain starts from zero.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "Render/Core/Semaphore.h"
#include "tests/support/LogCapture.h"

using KYVideoEngine::Core::Semaphore;
using namespace std::chrono_literals;

namespace {

// Takes counts without blocking until none is left and says how many there were.
int drain(Semaphore& semaphore) {
    int taken = 0;
    while (semaphore.tryWait()) ++taken;
    return taken;
}

}  // namespace

TEST(Semaphore, HoldsItsInitialCount) {
    for (int initial : {0, 1, 3}) {
        Semaphore semaphore(initial);
        EXPECT_EQ(drain(semaphore), initial) << "initial count " << initial;
    }
}

TEST(Semaphore, NegativeInitialCountStartsEmptyWithAWarning) {
    // The capture has to exist before the semaphore, because the warning comes from the
    // constructor.
    kytest::LogCapture capture;
    Semaphore semaphore(-2);
    EXPECT_EQ(drain(semaphore), 0);
    EXPECT_TRUE(capture.contains("[WARN]"));
    EXPECT_TRUE(semaphore.signal(1));
    EXPECT_EQ(drain(semaphore), 1);
}

TEST(Semaphore, SignalAddsItsCount) {
    Semaphore semaphore(1);
    EXPECT_TRUE(semaphore.signal(3));
    EXPECT_EQ(drain(semaphore), 4);
}

TEST(Semaphore, RefusesCountsThatAreNotPositive) {
    Semaphore semaphore(2);
    EXPECT_FALSE(semaphore.signal(0));
    EXPECT_FALSE(semaphore.signal(-1));
    EXPECT_EQ(drain(semaphore), 2);
}

TEST(Semaphore, NeverExceedsTheMaximumCount) {
    EXPECT_EQ(Semaphore::kMaximumCount, 2147483647);

    Semaphore full(Semaphore::kMaximumCount);
    EXPECT_FALSE(full.signal(1));
    ASSERT_TRUE(full.wait());
    EXPECT_TRUE(full.signal(1));
    EXPECT_FALSE(full.signal(1));

    Semaphore empty(0);
    EXPECT_TRUE(empty.signal(Semaphore::kMaximumCount));
    EXPECT_FALSE(empty.signal(1));
    ASSERT_TRUE(empty.tryWait());
    // There is room for one count here. A signal of 2 is refused whole, not added in part, or the
    // signal of 1 after it would fail.
    EXPECT_FALSE(empty.signal(2));
    EXPECT_TRUE(empty.signal(1));
}

TEST(Semaphore, ABinaryLockSaturatesAtOne) {
    Semaphore lock(1, 1);
    EXPECT_FALSE(lock.signal(1));
    ASSERT_TRUE(lock.wait());
    EXPECT_TRUE(lock.signal(1));
    EXPECT_FALSE(lock.signal(1));
    EXPECT_EQ(drain(lock), 1);
    // The initial count is held to the maximum, and a maximum below 1 is 1.
    Semaphore high(5, 2);
    EXPECT_EQ(drain(high), 2);
    Semaphore none(3, 0);
    EXPECT_EQ(drain(none), 1);
}

TEST(Semaphore, AsALockItIsNotRecursive) {
    Semaphore lock(1);
    ASSERT_TRUE(lock.wait());
    // The thread already holds the one count, so a plain wait here would block for good. The try
    // and the timed wait report failure instead.
    EXPECT_FALSE(lock.tryWait());
    EXPECT_FALSE(lock.waitFor(1ms));
    EXPECT_TRUE(lock.signal(1));
    EXPECT_TRUE(lock.waitFor(1ms));
}
