#pragma once

#include <QObject>
#include <QTimer>

namespace KYZUVideoEngine::Cutbench {

// An elapsed-time ticker with pause and resume: every interval it reports
// the wall-clock time since start, less the time spent paused, in seconds
// and in milliseconds. The microphone recorder shows its recording time
// from it. One thread; no lock.
class CTimerTime : public QObject {
    Q_OBJECT

public:
    CTimerTime();

    void start(int milliseconds);
    // Stops and forgets everything.
    void stop();
    // A second pause before resume moves the mark: only the time since the
    // last pause is left out.
    void pause();
    void resume();
    // Counting continues from the given elapsed time.
    void setElapsedMs(int milliseconds);
    void setElapsedSeconds(int seconds);
    qint64 elapsedMs() const;
    qint64 elapsedSeconds() const;

signals:
    void signal_timeoutM(qlonglong time);
    void signal_timeoutS(qlonglong time);

private slots:
    void timerEvent();

private:
    QTimer mTimer;
    qint64 mPausedTotal = 0;
    qint64 mPauseMark = 0;
    qint64 mStartTime = 0;
    qint64 mElapsed = 0;
    int mInterval = 0;
};

}  // namespace KYZUVideoEngine::Cutbench
