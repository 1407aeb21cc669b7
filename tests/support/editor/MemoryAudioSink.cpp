/*
 * An audio sink that keeps what is written in memory and simulates playback from a clock. The room
 * in the buffer follows from the bytes taken since start() and the bytes the elapsed time would
 * have played. The methods ending in Locked expect the caller to hold mMutex.
 */
#include "tests/support/editor/MemoryAudioSink.h"

#include <algorithm>

#include <QAudioFormat>
#include <QString>

namespace kytest {

MemoryAudioSink::MemoryAudioSink(qint64 bufferBytes, Clock clock, qint64 bytesPerSecond)
    : mBufferBytes(bufferBytes),
      mClock(clock ? std::move(clock) : Clock([] { return std::chrono::steady_clock::now(); })),
      mBytesPerSecond(bytesPerSecond) {}

bool MemoryAudioSink::start() {
    std::lock_guard<std::mutex> lock(mMutex);
    mStarted = true;
    mStart = mClock();
    // mTaken keeps growing across restarts; this mark leaves the bytes of earlier runs out of the
    // new stream's count.
    mStreamStart = mTaken.size();
    return true;
}

void MemoryAudioSink::stop() {
    std::lock_guard<std::mutex> lock(mMutex);
    mStarted = false;
}

qint64 MemoryAudioSink::streamTakenLocked() const {
    return mTaken.size() - mStreamStart;
}

qint64 MemoryAudioSink::playedLocked() const {
    const auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(mClock() - mStart).count();
    // At 176400 bytes per second, 500000 microseconds play 88200 bytes, but never more than were
    // taken.
    return std::min<qint64>(streamTakenLocked(), elapsed * mBytesPerSecond / 1000000);
}

qint64 MemoryAudioSink::bytesFree() const {
    std::lock_guard<std::mutex> lock(mMutex);
    if (!mStarted) return 0;
    // With a buffer of 1000, 800 taken and 300 played, 500 are queued and 500 free.
    return std::max<qint64>(0, mBufferBytes - (streamTakenLocked() - playedLocked()));
}

qint64 MemoryAudioSink::bytesQueued() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mStarted ? streamTakenLocked() - playedLocked() : 0;
}

qint64 MemoryAudioSink::write(const char* data, qint64 length) {
    // bytesFree() locks mMutex itself, so it has to run before the lock below; the mutex is not
    // recursive.
    const qint64 room = bytesFree();
    std::lock_guard<std::mutex> lock(mMutex);
    // Counts refused bytes too, so offered() can exceed the size of taken().
    mOffered += length;
    const qint64 taken = std::min(room, length);
    mTaken.append(data, static_cast<int>(taken));
    return taken;
}

QByteArray MemoryAudioSink::taken() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mTaken;
}

qint64 MemoryAudioSink::offered() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mOffered;
}

bool MemoryAudioSink::started() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mStarted;
}

namespace {

class SharedSink : public KYZUVideoEngine::Cutbench::AudioSink {
public:
    explicit SharedSink(std::shared_ptr<MemoryAudioSink> sink) : mSink(std::move(sink)) {}
    bool start() override { return mSink->start(); }
    void stop() override { mSink->stop(); }
    qint64 bytesFree() const override { return mSink->bytesFree(); }
    qint64 write(const char* data, qint64 length) override { return mSink->write(data, length); }
    qint64 bytesQueued() const override { return mSink->bytesQueued(); }

private:
    std::shared_ptr<MemoryAudioSink> mSink;
};

}  // namespace

KYZUVideoEngine::Cutbench::AudioSinkFactory sharedSinkFactory(std::shared_ptr<MemoryAudioSink> sink) {
    // Each call makes a new wrapper around the same sink, so its record survives the deletion of a
    // wrapper.
    return [sink](const QString&, const QAudioFormat&) { return std::make_unique<SharedSink>(sink); };
}

}  // namespace kytest
