/*
 * Measures, in real time, a bank of timers that share one tick signal and a ticker that reports
 * elapsed time. The tests wait with qWait or QSignalSpy::wait, since Qt timers fire only while the
 * event loop runs, and check counts and times against ranges because wall-clock ticks drift.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include "editor/helper/CTimer.h"
#include "editor/widgets/CTimerTime.h"

using namespace KYZUVideoEngine::Cutbench;

namespace {

// The ticks of a bank in a window, as milliseconds after the window opened.
class TickLog {
public:
    explicit TickLog(CTimer& bank) {
        mClock.start();
        // The connection is bound to mContext, so it ends with the log and a bank that lives
        // longer never calls into a dead object.
        QObject::connect(&bank, &CTimer::signal_TimeOut, &mContext,
                         [this] { mTicks.push_back(mClock.elapsed()); });
    }
    void restart() {
        mTicks.clear();
        mClock.restart();
    }
    const std::vector<qint64>& ticks() const { return mTicks; }

private:
    QObject mContext;
    QElapsedTimer mClock;
    std::vector<qint64> mTicks;
};

}  // namespace

TEST(CTimer, FiveTimersAtFortyTickFirstAfterTheirPeriodThenTwentyFiveASecond) {
    CTimer bank;
    TickLog log(bank);
    bank.start(40);
    log.restart();
    QTest::qWait(1200);
    bank.stop();
    ASSERT_FALSE(log.ticks().empty());
    // Five timers at a step of 40 ms each have a period of 5 x 40 = 200 ms. Set 40 ms apart, they
    // give together one tick every 40 ms, or 1000 / 40 = 25 a second.
    EXPECT_NEAR(log.ticks().front(), 200, 25);
    const qint64 first = log.ticks().front();
    const auto inSecond = std::count_if(log.ticks().begin(), log.ticks().end(),
                                        [first](qint64 t) { return t > first && t <= first + 1000; });
    EXPECT_NEAR(inSecond, 25, 2);
    EXPECT_FALSE(bank.isRunning());
}

TEST(CTimer, AStopBeforeTheDelayedStartsLeavesNoTick) {
    CTimer bank;
    QSignalSpy ticks(&bank, &CTimer::signal_TimeOut);
    bank.start(40);
    // 10 ms is less than one 40 ms step, so the delayed starts are still pending at stop(). The
    // 400 ms after it cover two full periods.
    QTest::qWait(10);
    bank.stop();
    QTest::qWait(400);
    EXPECT_EQ(ticks.count(), 0);
}

TEST(CTimer, StartsKeepOrReplaceTheBank) {
    struct Case {
        const char* name;
        int count;
        int interval;  // set before the start; 0 keeps the default
        int startArgument;
        // When true, the interval is set on the running bank, with no second start().
        bool restartAfterChange;
        int waitMs;
        // 230 ms at 50 ms hold four ticks (50, 100, 150, 200); the range 3 to 5 allows one either
        // way.
        int minTicks;
        int maxTicks;
    };
    const Case cases[] = {
        // A bank of one is a plain repeating timer at the base interval.
        {"one timer, start(-1) keeps 50 ms", 1, 50, -1, false, 230, 3, 5},
        {"one timer, start(0) keeps 50 ms", 1, 50, 0, false, 230, 3, 5},
        {"one timer, start(50) replaces 1000 ms", 1, 0, 50, false, 230, 3, 5},
        {"zero timers only run", 0, 50, -1, false, 200, 0, 0},
        {"a setter on a running bank stops its ticks", 1, 50, -1, true, 200, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTimer bank;
        bank.setTimerCount(c.count);
        if (c.interval > 0) bank.setInterval(c.interval);
        QSignalSpy ticks(&bank, &CTimer::signal_TimeOut);
        bank.start(c.startArgument);
        if (c.restartAfterChange) bank.setInterval(30);
        QTest::qWait(c.waitMs);
        EXPECT_GE(ticks.count(), c.minTicks);
        EXPECT_LE(ticks.count(), c.maxTicks);
        // Running is a state, not a sign of ticks: it holds for zero timers and after a setter has
        // silenced the bank, until stop().
        EXPECT_TRUE(bank.isRunning());
        bank.stop();
        EXPECT_FALSE(bank.isRunning());
    }
}

TEST(CTimer, ABankDestroyedWithDelayedStartsPendingLeavesNothingBehind) {
    int ticks = 0;
    {
        CTimer bank;
        QObject::connect(&bank, &CTimer::signal_TimeOut, [&ticks] { ++ticks; });
        bank.start(20);
    }
    QTest::qWait(150);
    EXPECT_EQ(ticks, 0);
}

TEST(CTimerTime, APauseIsLeftOutOfTheElapsedTime) {
    CTimerTime ticker;
    QSignalSpy ms(&ticker, &CTimerTime::signal_timeoutM);
    QSignalSpy s(&ticker, &CTimerTime::signal_timeoutS);
    ticker.start(100);
    QTest::qWait(1250);
    ticker.pause();
    QTest::qWait(1000);
    ms.clear();
    s.clear();
    ticker.resume();
    ASSERT_TRUE(ms.wait(500));
    // About 1250 ms of ticking plus one interval, not 2350.
    EXPECT_NEAR(ms.takeFirst().at(0).toLongLong(), 1350, 80);
    EXPECT_EQ(s.takeFirst().at(0).toLongLong(), 1);
    EXPECT_EQ(ticker.elapsedSeconds(), 1);

    // Setting the time moves the running ticker, which counts on from 10000 ms without a new
    // start.
    ticker.setElapsedSeconds(10);
    EXPECT_EQ(ticker.elapsedMs(), 10000);
    ms.clear();
    ASSERT_TRUE(ms.wait(500));
    EXPECT_GE(ms.takeFirst().at(0).toLongLong(), 10000);
    EXPECT_LT(ticker.elapsedMs(), 10200);

    ticker.stop();
    // Unlike pause(), stop() drops the elapsed time.
    EXPECT_EQ(ticker.elapsedMs(), 0);
    ms.clear();
    QTest::qWait(250);
    EXPECT_EQ(ms.count(), 0);
}
