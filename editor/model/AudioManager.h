#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>

#include <QObject>
#include <QtGlobal>

#include "editor/model/AudioBlockWriter.h"
#include "editor/model/AudioSink.h"
#include "editor/model/SoundClock.h"

class QAudioFormat;
class QThread;

namespace KYZUVideoEngine::Cutbench {

class AudioPlayer;
class CTimer;

// The preview's sound: while playing it pulls blocks of 2300 frames of the
// engine's mix every 50 ms on a thread of its own, under the project model's
// engine lock, and writes them as interleaved 16-bit samples to the audio
// output. The project model makes it and keeps it for the whole run.
//
// Threads: start, stop and seek are the GUI thread's, which owns the tick's
// timer bank; the output is opened, written and freed on the audio thread
// only, in the order the GUI thread asked (start and stop are queued there,
// carrying nothing; what they need crosses under a std::mutex), so a write
// never meets a freed output. A tick reads the mix only while the preview
// plays, a block at a time while the output has room for a whole one: a
// tick that waited for a frame to let the engine lock go catches up. After
// each tick it tells its sound clock how much of the output's sound has
// been heard, under the engine lock: the playing picture follows that
// clock.
class AudioManager : public QObject {
    Q_OBJECT

public:
    AudioManager();
    ~AudioManager() override;

    // Prepares the engine's mix and the output and starts the tick.
    void start();
    void stop();
    // The engine's audio position to frame / fps seconds.
    void seek(int frame);
    // Where the output goes from the next start on (null: the device).
    void setSinkFactory(AudioSinkFactory factory);
    // Waits until the audio thread has done what it was asked so far.
    void waitForAudioThread();
    // How far the sound has played; any thread.
    const SoundClock& soundClock() const { return mSoundClock; }

    // The loudest sample of a block of raw samples, 0 to 1; only whole
    // frames are read, and a format it cannot read gives 0.
    static double peakLevel(const QAudioFormat& format, const char* data, qint64 length);
    static quint32 maxAmplitude(const QAudioFormat& format);

public slots:
    // One block: read, convert, write.
    void timerOutEvent();

private slots:
    // The audio thread's side of start and stop.
    void openOutput();
    void closeOutput();
    void markReached();

private:
    // The tick's report to the sound clock; the caller holds the engine lock.
    void tellSoundClock(KYEdit::KYZUAudioManager& mix);

    AudioPlayer* mPlayer = nullptr;
    CTimer* mTimer = nullptr;
    QThread* mThread = nullptr;
    // Set by start, cleared by stop: a tick queued before a stop does nothing.
    std::atomic<bool> mRunning{false};
    AudioBlockWriter mWriter;
    SoundClock mSoundClock;
    // The sound clock's number of the output open on the audio thread.
    uint64_t mOpenOutput = 0;
    // Guards mSinkFactory, mNextOutput and mReached.
    std::mutex mHandOverMutex;
    std::condition_variable mReachedChanged;
    AudioSinkFactory mSinkFactory;
    // The number the next output opened takes, set by start.
    uint64_t mNextOutput = 0;
    uint64_t mReached = 0;
    uint64_t mAsked = 0;
};

}  // namespace KYZUVideoEngine::Cutbench
