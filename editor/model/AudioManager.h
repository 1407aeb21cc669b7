#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>

#include <QObject>
#include <QtGlobal>

#include "editor/model/AudioBlockWriter.h"
#include "editor/model/AudioSink.h"

class QAudioFormat;
class QThread;

namespace KYZUVideoEngine::Cutbench {

class AudioPlayer;
class CTimer;

// The preview's sound: while playing it pulls a block of 2300 frames of the
// engine's mix every 50 ms on a thread of its own, under the project model's
// engine lock, and writes it as interleaved 16-bit samples to the audio
// output. The project model makes it and keeps it for the whole run.
//
// Threads: start, stop and seek are the GUI thread's, which owns the tick's
// timer bank; the output is opened, written and freed on the audio thread
// only, in the order the GUI thread asked (start and stop are queued there,
// carrying nothing; what they need crosses under a std::mutex), so a write
// never meets a freed output. A tick reads the mix only while the preview
// plays and the output has room for the whole block.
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
    AudioPlayer* mPlayer = nullptr;
    CTimer* mTimer = nullptr;
    QThread* mThread = nullptr;
    // Set by start, cleared by stop: a tick queued before a stop does nothing.
    std::atomic<bool> mRunning{false};
    AudioBlockWriter mWriter;
    // Guards mSinkFactory and mReached.
    std::mutex mHandOverMutex;
    std::condition_variable mReachedChanged;
    AudioSinkFactory mSinkFactory;
    uint64_t mReached = 0;
    uint64_t mAsked = 0;
};

}  // namespace KYZUVideoEngine::Cutbench
