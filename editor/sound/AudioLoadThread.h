#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>

#include <QString>
#include <QThread>

#include "editor/sound/WaveformDecoder.h"

namespace KYZUVideoEngine::Cutbench {

// The waveform view's one loading thread: it decodes the audio files handed
// to it, one at a time in the order given, and stores their points in the
// image cache (a file whose points are cached costs only the look-up). It
// runs from its construction until it is destroyed, waiting for files in
// between, so no file is ever handed to a thread that is just ending.
class AudioLoadThread : public QThread {
    Q_OBJECT

public:
    // Starts the thread, with the path as its first file.
    explicit AudioLoadThread(const QString& path);
    // Ends the thread once the file in progress is done.
    ~AudioLoadThread() override;

    // Adds a file after those handed over before; any thread.
    void loadFile(const QString& path);

signals:
    // On the loading thread, after each file: decoded when its points were
    // made now (not found in the cache, and the file gave some).
    void fileLoaded(const QString& path, bool decoded);

protected:
    void run() override;

private:
    bool nextFile(QString& path);

    // Guards mQueue and mStopping.
    std::mutex mQueueMutex;
    std::condition_variable mQueueChanged;
    std::deque<QString> mQueue;
    bool mStopping = false;
    WaveformDecoder mDecoder;
};

}  // namespace KYZUVideoEngine::Cutbench
