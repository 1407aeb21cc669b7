/*
 * Produces an even tick from several slower QTimers whose starts are staggered by single-shot
 * delays. Changing a setting replaces the whole bank, and start then gives the timers their period
 * and offsets.
 */
#include "editor/helper/CTimer.h"

#include <QTimer>

namespace KYZUVideoEngine::Cutbench {

CTimer::CTimer() {
    rebuild();
}

CTimer::~CTimer() {
    clearBank();
}

void CTimer::start(int milliseconds) {
    if (milliseconds > 0) {
        mInterval = milliseconds;
        rebuild();
    }
    // With five timers and a base of 40 ms the period is 200 ms and the starts fall at 0, 40, 80,
    // 120 and 160, so ticks come at 200, 240, 280 and so on.
    const int period = static_cast<int>(mTimers.size()) * mInterval;
    for (int i = 0; i < mTimers.size(); ++i) {
        QTimer* timer = mTimers[i];
        timer->setInterval(period);
        if (i == 0) {
            timer->start();
            continue;
        }
        auto* delay = new QTimer();
        delay->setSingleShot(true);
        delay->setTimerType(mTimerType);
        // The delay itself is the context: it runs where the bank's timers
        // live, and deleting the delay disconnects it.
        connect(delay, &QTimer::timeout, delay, [timer] { timer->start(); });
        mDelayedStarts.append(delay);
        delay->start(i * mInterval);
    }
    mRunning = true;
}

void CTimer::stop() {
    for (QTimer* timer : mTimers) timer->stop();
    // Without this, a pending delay would start its timer again after the stop.
    qDeleteAll(mDelayedStarts);
    mDelayedStarts.clear();
    mRunning = false;
}

void CTimer::setInterval(int milliseconds) {
    mInterval = milliseconds;
    rebuild();
}

void CTimer::setTimerCount(int count) {
    mCount = count;
    rebuild();
}

void CTimer::setTimerType(Qt::TimerType type) {
    mTimerType = type;
    rebuild();
}

bool CTimer::isRunning() const {
    return mRunning;
}

void CTimer::rebuild() {
    clearBank();
    for (int i = 0; i < mCount; ++i) {
        auto* timer = new QTimer();
        timer->setTimerType(mTimerType);
        timer->setSingleShot(false);
        connect(timer, &QTimer::timeout, this, &CTimer::signal_TimeOut);
        mTimers.append(timer);
    }
}

void CTimer::clearBank() {
    // Delays go before the timers because each holds a raw pointer to the timer it starts.
    qDeleteAll(mDelayedStarts);
    mDelayedStarts.clear();
    qDeleteAll(mTimers);
    mTimers.clear();
}

}  // namespace KYZUVideoEngine::Cutbench
