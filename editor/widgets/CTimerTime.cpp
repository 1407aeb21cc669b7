/*
 * Measures elapsed time from the wall clock instead of counting ticks, so late ticks add no drift.
 * Each tick stores the result in mElapsed, which the getters return, so they are as fresh as the
 * last tick.
 */
#include "editor/widgets/CTimerTime.h"

#include <QDateTime>

namespace KYZUVideoEngine::Cutbench {

namespace {

qint64 now() {
    return QDateTime::currentMSecsSinceEpoch();
}

}  // namespace

CTimerTime::CTimerTime() {
    connect(&mTimer, &QTimer::timeout, this, &CTimerTime::timerEvent);
}

void CTimerTime::start(int milliseconds) {
    mInterval = milliseconds;
    mTimer.start(milliseconds);
    mStartTime = now();
    mPausedTotal = 0;
}

void CTimerTime::stop() {
    mTimer.stop();
    mPausedTotal = 0;
    mPauseMark = 0;
    mStartTime = 0;
    mElapsed = 0;
    mInterval = 0;
}

void CTimerTime::pause() {
    mPauseMark = now();
    mTimer.stop();
}

void CTimerTime::resume() {
    // A mark of 0 means not paused. Started at 1000, paused at 4000 and resumed at 6000, the total
    // is 2000, and a tick at 7000 gives 4000.
    if (mPauseMark != 0) mPausedTotal += now() - mPauseMark;
    mPauseMark = 0;
    mTimer.start(mInterval);
}

void CTimerTime::setElapsedMs(int milliseconds) {
    // The paused total is taken off here because each tick subtracts it again.
    mStartTime = now() - milliseconds - mPausedTotal;
    mElapsed = milliseconds;
}

void CTimerTime::setElapsedSeconds(int seconds) {
    setElapsedMs(seconds * 1000);
}

qint64 CTimerTime::elapsedMs() const {
    return mElapsed;
}

qint64 CTimerTime::elapsedSeconds() const {
    return mElapsed / 1000;
}

void CTimerTime::timerEvent() {
    mElapsed = now() - mStartTime - mPausedTotal;
    emit signal_timeoutS(mElapsed / 1000);
    emit signal_timeoutM(mElapsed);
}

}  // namespace KYZUVideoEngine::Cutbench
