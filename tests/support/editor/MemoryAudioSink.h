#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>

#include <QByteArray>

#include "editor/model/AudioSink.h"

namespace kytest {

// An output device in memory: it keeps every byte it takes and plays them
// at a fixed pace (44100 stereo 16-bit frames a second by default) from a
// buffer of its own size, on the real clock or on one the test moves. Each
// start begins a new stream, with nothing to play; what it took before
// stays kept. Any thread may read what it took.
class MemoryAudioSink : public KYZUVideoEngine::Cutbench::AudioSink {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    explicit MemoryAudioSink(qint64 bufferBytes = 4 * 9200, Clock clock = {},
                             qint64 bytesPerSecond = 44100 * 4);

    bool start() override;
    void stop() override;
    qint64 bytesFree() const override;
    qint64 write(const char* data, qint64 length) override;
    qint64 bytesQueued() const override;

    QByteArray taken() const;
    qint64 offered() const;
    bool started() const;

private:
    // The bytes of the present stream taken, and played by now.
    qint64 streamTakenLocked() const;
    qint64 playedLocked() const;

    mutable std::mutex mMutex;
    qint64 mBufferBytes;
    Clock mClock;
    qint64 mBytesPerSecond;
    bool mStarted = false;
    std::chrono::steady_clock::time_point mStart;
    QByteArray mTaken;
    // How much of mTaken came before the present stream.
    qint64 mStreamStart = 0;
    qint64 mOffered = 0;
};

// A factory that hands the audio playback the one memory device each time
// it opens an output, so that the device outlives the outputs.
KYZUVideoEngine::Cutbench::AudioSinkFactory sharedSinkFactory(std::shared_ptr<MemoryAudioSink> sink);

}  // namespace kytest
