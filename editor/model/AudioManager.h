#pragma once

#include <QObject>
#include <QtGlobal>

class QAudioFormat;
class QThread;

namespace KYZUVideoEngine::Cutbench {

class AudioPlayer;
class CTimer;

// The preview's sound: while playing it pulls a block of 2300 frames of the
// engine's mix every 50 ms on a thread of its own, under the project model's
// engine lock, and writes it as interleaved 16-bit samples to the audio
// output. The project model makes it and keeps it for the whole run.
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

    // The loudest sample of a block of raw samples, 0 to 1.
    static double peakLevel(const QAudioFormat& format, const char* data, qint64 length);
    static quint32 maxAmplitude(const QAudioFormat& format);

public slots:
    // One block: read, convert, write.
    void timerOutEvent();

private:
    AudioPlayer* mPlayer = nullptr;
    CTimer* mTimer = nullptr;
    QThread* mThread = nullptr;
};

}  // namespace KYZUVideoEngine::Cutbench
