#pragma once

#include <QList>
#include <QObject>

class QTimer;

namespace KYZUVideoEngine::Cutbench {

// A bank of repeating timers that together tick once per base interval:
// each of the n timers runs at n x base and they start one base interval
// apart, so their timeouts interleave into an even tick. The first tick
// comes n x base after start. The preview's frame loop uses a bank of five,
// the audio playback a bank of one.
//
// Threads: the timers (and the delayed starts of start) live on the thread
// that builds or rebuilds the bank, which also calls start and stop; the
// tick is emitted on the thread the bank itself lives on, so a bank moved
// to another thread delivers it through that thread's event loop. No lock.
class CTimer : public QObject {
    Q_OBJECT

public:
    // Base interval 1000 ms, five timers, precise timers; not running.
    CTimer();
    ~CTimer() override;

    // A positive argument becomes the base interval and rebuilds the bank
    // first; 0 or less keeps both. Then the staggered start.
    void start(int milliseconds);
    // Stops every timer and drops the delayed starts still pending.
    void stop();
    // Each setter rebuilds the bank with stopped timers; the running flag
    // stays as it was until the next start or stop.
    void setInterval(int milliseconds);
    void setTimerCount(int count);
    void setTimerType(Qt::TimerType type);
    bool isRunning() const;
    int interval() const { return mInterval; }
    int timerCount() const { return mCount; }

signals:
    void signal_TimeOut();

private:
    void rebuild();
    void clearBank();

    bool mRunning = false;
    QList<QTimer*> mTimers;
    // One single-shot delay per position above 0; stopping or rebuilding the
    // bank stops or deletes them, so none can start a timer afterwards.
    QList<QTimer*> mDelayedStarts;
    int mInterval = 1000;
    int mCount = 5;
    Qt::TimerType mTimerType = Qt::PreciseTimer;
};

}  // namespace KYZUVideoEngine::Cutbench
