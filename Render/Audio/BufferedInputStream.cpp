/*
 * Serves reads from a buffered window of the source, which runs from mBufferStart up to but not
 * including mBufferedEnd. seek changes only mPosition; the next read or peek that finds the
 * position outside the window calls fill, which loads the window afresh there. Near the window's
 * end, fill slides it forward instead and reads on from where the source stands.
 */
#include "Render/Audio/BufferedInputStream.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

namespace KYVideoEngine::Audio {

namespace {

// A negative length counts as unknown and keeps the larger size. For a request of 4096, a source
// of 100 bytes gets a buffer of 100 and one of 10 bytes gets 32.
int chooseBufferSize(InputStream& source, int requested) {
    const int size = std::max(requested, BufferedInputStream::kMinimumBufferSize);
    const int64_t length = source.totalLength();
    if (length >= 0 && length < size) {
        return int(std::max<int64_t>(length, BufferedInputStream::kShortSourceMinimum));
    }
    return size;
}

}  // namespace

// mBufferedEnd starts at 0, so the window is empty wherever the source stands and the first read
// has to fill it. source must not be null: its length and position are asked for here.
BufferedInputStream::BufferedInputStream(InputStream* source, int bufferSize, bool ownsSource)
    : mSource(source),
      mOwnedSource(ownsSource ? source : nullptr),
      mBufferSize(chooseBufferSize(*source, bufferSize)),
      mPosition(source->tell()),
      mBufferStart(mPosition),
      mBuffer(new (std::nothrow) char[size_t(mBufferSize)]) {}

BufferedInputStream::BufferedInputStream(InputStream& source, int bufferSize)
    : BufferedInputStream(&source, bufferSize, false) {}

BufferedInputStream::~BufferedInputStream() = default;

// Bytes still buffered keep this false even after the source has been read to its end.
bool BufferedInputStream::atEnd() {
    return mPosition >= mBufferedEnd && mSource->atEnd();
}

bool BufferedInputStream::seek(int64_t position) {
    mPosition = std::max<int64_t>(position, 0);
    return true;
}

bool BufferedInputStream::fill() {
    if (!mBuffer) return false;
    // With a buffer of 256 bytes filled from 0 the mark is 128: at position 200 the 56 bytes left
    // move to the front and up to 200 more are read in behind them.
    const int64_t refillMark = mBufferedEnd - kOverlap;
    if (mBufferStart <= mPosition && mPosition < refillMark) return true;

    if (mBufferStart <= mPosition && mPosition < mBufferedEnd) {
        // Keep the tail from the position on and read on behind it: the
        // source still stands at the buffered end.
        const int kept = int(mBufferedEnd - mPosition);
        std::memmove(mBuffer.get(), mBuffer.get() + (mPosition - mBufferStart), size_t(kept));
        mBufferStart = mPosition;
        const int got = mSource->read(mBuffer.get() + kept, mBufferSize - kept);
        if (got < 0 || got > INT64_MAX - mBufferedEnd) return false;
        mBufferedEnd += got;
    } else {
        mBufferStart = mPosition;
        if (!mSource->seek(mBufferStart)) return false;
        const int got = mSource->read(mBuffer.get(), mBufferSize);
        if (got < 0 || got > INT64_MAX - mBufferStart) return false;
        mBufferedEnd = mBufferStart + got;
    }
    const int64_t valid = mBufferedEnd - mBufferStart;
    std::memset(mBuffer.get() + valid, 0, size_t(mBufferSize - valid));
    return true;
}

int BufferedInputStream::read(void* dest, int count) {
    if (count <= 0 || !mBuffer) return 0;
    char* to = static_cast<char*>(dest);
    // Compared as a distance: a position seeked near INT64_MAX plus count
    // would overflow.
    if (mBufferStart <= mPosition && count <= mBufferedEnd - mPosition) {
        std::memcpy(to, mBuffer.get() + (mPosition - mBufferStart), size_t(count));
        mPosition += count;
        return count;
    }
    if ((mPosition < mBufferStart || mPosition >= mBufferedEnd) && !fill()) return 0;

    int copied = 0;
    while (count > 0) {
        const int64_t inBuffer = std::min<int64_t>(count, mBufferedEnd - mPosition);
        if (inBuffer > 0) {
            std::memcpy(to + copied, mBuffer.get() + (mPosition - mBufferStart), size_t(inBuffer));
            count -= int(inBuffer);
            copied += int(inBuffer);
            mPosition += inBuffer;
        }
        // A refill that leaves the end where it was brought no new bytes, so the loop stops and
        // the caller gets a short count.
        const int64_t oldEnd = mBufferedEnd;
        if (!fill() || mBufferedEnd == oldEnd || atEnd()) break;
    }
    return copied;
}

char BufferedInputStream::peekByte() {
    if (!fill() || mPosition < mBufferStart || mPosition >= mBufferedEnd) return 0;
    return mBuffer[size_t(mPosition - mBufferStart)];
}

}  // namespace KYVideoEngine::Audio
