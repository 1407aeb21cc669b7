#pragma once

#include <chrono>
#include <functional>

#include "editor/model/AudioSink.h"

namespace KYZUVideoEngine::Cutbench {

// A sink without a device that takes bytes at the pace a device would play
// them (bytes per second) and drops them, so that the sound's position
// still follows the clock when no output device exists. It holds at most
// its buffer's worth ahead of the clock.
class PacedNullSink : public AudioSink {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    PacedNullSink(qint64 bytesPerSecond, qint64 bufferBytes, Clock clock = {});

    bool start() override;
    void stop() override;
    qint64 bytesFree() const override;
    qint64 write(const char* data, qint64 length) override;
    qint64 bytesQueued() const override;

private:
    qint64 played() const;

    qint64 mBytesPerSecond;
    qint64 mBufferBytes;
    Clock mClock;
    bool mStarted = false;
    std::chrono::steady_clock::time_point mStart;
    qint64 mWritten = 0;
};

}  // namespace KYZUVideoEngine::Cutbench
