/*
 * Playback is simulated by arithmetic alone: a start time and a byte count are kept, and room and
 * queue follow from comparing that count with what the elapsed time would have consumed.
 */
#include "editor/model/PacedNullSink.h"

#include <algorithm>

namespace KYZUVideoEngine::Cutbench {

PacedNullSink::PacedNullSink(qint64 bytesPerSecond, qint64 bufferBytes, Clock clock)
    : mBytesPerSecond(bytesPerSecond),
      mBufferBytes(bufferBytes),
      mClock(clock ? std::move(clock) : Clock([] { return std::chrono::steady_clock::now(); })) {}

bool PacedNullSink::start() {
    if (!mStarted) {
        mStarted = true;
        mStart = mClock();
        mWritten = 0;
    }
    return true;
}

void PacedNullSink::stop() {
    mStarted = false;
}

// Callers check mStarted first, since mStart means nothing before a start. At 48000 bytes per
// second, 250 ms give 250000 * 48000 / 1000000 = 12000 bytes.
qint64 PacedNullSink::played() const {
    const auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(mClock() - mStart).count();
    // What a device would have played by now, never more than was written.
    return std::min<qint64>(mWritten, elapsed * mBytesPerSecond / 1000000);
}

qint64 PacedNullSink::bytesFree() const {
    if (!mStarted) return 0;
    return std::max<qint64>(0, mBufferBytes - (mWritten - played()));
}

qint64 PacedNullSink::bytesQueued() const {
    return mStarted ? mWritten - played() : 0;
}

qint64 PacedNullSink::write(const char* /*data*/, qint64 length) {
    if (!mStarted || length <= 0) return 0;
    // A device that ran dry starts again from now.
    if (played() == mWritten) {
        // Otherwise the idle time would count as played and swallow the new bytes at once.
        mStart = mClock();
        mWritten = 0;
    }
    const qint64 taken = std::min(length, bytesFree());
    mWritten += taken;
    return taken;
}

}  // namespace KYZUVideoEngine::Cutbench
