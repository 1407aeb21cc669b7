/*
 * Checks that Stopwatch cuts elapsed time down to whole units and can restart, and that the steady
 * clock readings do not run backwards.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "Render/Core/Stopwatch.h"

using namespace KYVideoEngine::Core;
using namespace std::chrono_literals;

TEST(Stopwatch, ElapsedTimesAreTruncated) {
    const auto start = Stopwatch::Clock::now();
    const Stopwatch watch(start);
    const struct {
        std::chrono::nanoseconds after;
        int64_t micros, millis;
    } cases[] = {
        {0ns, 0, 0}, {1500ns, 1, 0}, {999999ns, 999, 0}, {1999us, 1999, 1}, {2s + 5us, 2000005, 2000},
    };
    // Passing the end time in keeps the results exact: 1999 us is 1 ms, not 2.
    for (const auto& c : cases) {
        EXPECT_EQ(watch.elapsedMicroseconds(start + c.after), c.micros) << c.after.count();
        EXPECT_EQ(watch.elapsedMilliseconds(start + c.after), c.millis) << c.after.count();
    }
}

TEST(Stopwatch, RestartAndTheSteadyClock) {
    // Backdating the start by an hour makes the restart visible: at least 3600000 ms before it,
    // less after.
    Stopwatch watch(Stopwatch::Clock::now() - 1h);
    EXPECT_GE(watch.elapsedMilliseconds(), 3600000);
    const auto restarted = watch.restart();
    EXPECT_EQ(watch.start(), restarted);
    EXPECT_GE(watch.elapsedMicroseconds(), 0);
    EXPECT_LT(watch.elapsedMilliseconds(), 3600000);

    int64_t previous = steadyMilliseconds();
    for (int i = 0; i < 1000; ++i) {
        const int64_t micros = steadyMicroseconds();
        const int64_t millis = steadyMilliseconds();
        ASSERT_GE(millis, previous);
        // The microseconds were read first, so the milliseconds may be equal or later.
        ASSERT_GE(millis, micros / 1000);
        previous = millis;
    }
}
