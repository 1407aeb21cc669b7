/*
 * Runs a queue worker: loadFile appends under the mutex and wakes run, which takes one path at a
 * time through nextFile, decodes it with the mutex released and emits fileLoaded. The destructor
 * sets mStopping to end that loop.
 */
#include "editor/sound/AudioLoadThread.h"

#include <QDebug>

#include "editor/sound/WaveformPoints.h"

namespace KYZUVideoEngine::Cutbench {

namespace {

// How long the thread may take to end before a warning.
constexpr unsigned long kStopWarningMs = 5000;

}  // namespace

AudioLoadThread::AudioLoadThread(const QString& path) {
    loadFile(path);
    start(QThread::InheritPriority);
}

AudioLoadThread::~AudioLoadThread() {
    {
        // Setting the flag under the mutex keeps the wake-up from falling between the worker's
        // check and its sleep.
        std::lock_guard<std::mutex> lock(mQueueMutex);
        mStopping = true;
    }
    mQueueChanged.notify_all();
    if (!wait(kStopWarningMs)) {
        qWarning("AudioLoadThread: the loader has not ended after %lu ms; waiting on", kStopWarningMs);
        // Waits without limit, since run still uses the members that are destroyed next.
        wait();
    }
}

void AudioLoadThread::loadFile(const QString& path) {
    {
        std::lock_guard<std::mutex> lock(mQueueMutex);
        mQueue.push_back(path);
    }
    mQueueChanged.notify_one();
}

bool AudioLoadThread::nextFile(QString& path) {
    std::unique_lock<std::mutex> lock(mQueueMutex);
    mQueueChanged.wait(lock, [this] { return mStopping || !mQueue.empty(); });
    // Stopping wins over files still queued; they are dropped undecoded.
    if (mStopping) return false;
    path = mQueue.front();
    mQueue.pop_front();
    return true;
}

void AudioLoadThread::run() {
    QString path;
    while (nextFile(path)) {
        bool decoded = false;
        loadWaveformPoints(path, mDecoder, &decoded);
        emit fileLoaded(path, decoded);
    }
}

}  // namespace KYZUVideoEngine::Cutbench
