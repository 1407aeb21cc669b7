/*
 * Decouples a slow source from the thread that pulls blocks. After beginPlayback sizes the ring,
 * runTimeSlice calls readNextChunk, which picks the next section under mLock, reads it from the
 * source without the lock, then publishes the new valid range and signals mReadyEvent. fillBlock
 * waits on that event for a while, copies what the range covers and advances mNextPosition, which
 * in turn tells the next chunk where to read.
 */
#include "Render/Audio/BufferingAudioSource.h"

#include <algorithm>
#include <cstdlib>

#include "Render/Audio/AudioBlockRequest.h"
#include "Render/Audio/AudioClock.h"
#include "Render/Audio/TimeSliceThread.h"
#include "Render/log/corelog.h"

namespace KYVideoEngine::Audio {

namespace {

// In samples: a top-up waits until the valid range lags the wanted one by more than this, which
// avoids a tiny source read after each small block.
constexpr int kTopUpMargin = 512;
// The valid range stays this much shorter than the ring, so its end cannot run into the index of
// its start.
constexpr int kRingGap = 4;
constexpr int kPrefillPollMs = 5;

int64_t clampTo(int64_t value, int64_t low, int64_t high) {
    return value < low ? low : std::min(value, high);
}

}  // namespace

BufferingAudioSource::BufferingAudioSource(PositionableAudioSource* source, TimeSliceThread* thread,
                                           int readAheadSamples, int numberOfChannels, bool prefillBuffer)
    : mSource(source),
      mThread(thread),
      mReadAheadSamples(std::max(kMinimumSize, readAheadSamples)),
      mNumberOfChannels(std::max(1, numberOfChannels)),
      mPrefillBuffer(prefillBuffer) {}

BufferingAudioSource::~BufferingAudioSource() {
    endPlayback();
}

void BufferingAudioSource::beginPlayback(int samplesPerBlock, double sampleRate) {
    const int sizeNeeded = std::max(2 * samplesPerBlock, mReadAheadSamples);
    if (sampleRate == mSampleRate && sizeNeeded == mRing.numSamples() && mPrepared) return;
    // Off the thread before the ring is resized, because readIntoRing writes to the ring without
    // the lock.
    if (mThread) mThread->removeClient(this);
    mPrepared = true;
    mSampleRate = sampleRate;
    if (mSource) mSource->beginPlayback(samplesPerBlock, sampleRate);
    {
        LockGuard guard(mLock);
        mRing.setSize(mNumberOfChannels, sizeNeeded);
        mRing.clear();
        mValidStart = 0;
        mValidEnd = 0;
    }
    if (!mThread) return;
    mThread->addClient(this, 0);

    // A quarter of a second, but at most half the ring: at 48000 Hz a ring of 32768 waits for
    // 12000 samples, one of 8192 for 4096.
    const int64_t wanted = std::min<int64_t>(static_cast<int64_t>(sampleRate) / 4, sizeNeeded / 2);
    const int64_t deadline = audioClockMillis() + kPrefillLimitMs;
    while (true) {
        mThread->wakeClient(this);
        Thread::sleep(kPrefillPollMs);
        if (!mPrefillBuffer || mValidEnd.load() - mValidStart.load() >= wanted) break;
        if (audioClockMillis() > deadline) {
            Core::logWarn("Audio read-ahead: no data within %d ms of preparing; playing on without it",
                          kPrefillLimitMs);
            break;
        }
    }
}

void BufferingAudioSource::endPlayback() {
    mPrepared = false;
    if (mThread) mThread->removeClient(this);
    {
        LockGuard guard(mLock);
        mRing.setSize(mNumberOfChannels, 0);
        mValidStart = 0;
        mValidEnd = 0;
    }
    if (mSource) mSource->endPlayback();
}

void BufferingAudioSource::seekToSample(int64_t sample) {
    {
        // fillBlock holds this lock from reading the position to storing the advanced one; without
        // it here, a seek in between would be overwritten.
        LockGuard guard(mLock);
        mNextPosition = sample;
    }
    if (mThread) mThread->wakeClient(this);
}

int64_t BufferingAudioSource::readPosition() const {
    const int64_t position = mNextPosition.load();
    const int64_t length = totalSamples();
    // mNextPosition itself keeps counting up through the loops: with a length of 1000, 2300 is
    // reported as 300.
    if (mSource && mSource->isLoopOn() && position > 0 && length > 0) return position % length;
    return position;
}

int64_t BufferingAudioSource::totalSamples() const {
    return mSource ? mSource->totalSamples() : 0;
}

bool BufferingAudioSource::isLoopOn() const {
    return mSource && mSource->isLoopOn();
}

int BufferingAudioSource::runTimeSlice() {
    return readNextChunk() ? 1 : 100;
}

bool BufferingAudioSource::readNextChunk() {
    int64_t newStart = 0;
    int64_t newEnd = 0;
    int64_t sectionStart = 0;
    int64_t sectionEnd = 0;
    int ringSize = 0;
    {
        LockGuard guard(mLock);
        ringSize = mRing.numSamples();
        if (ringSize <= 0 || !mSource) return false;
        const bool looping = mSource->isLoopOn();
        // Samples buffered past the source's end depend on whether it loops, so a change drops the
        // whole range and the test below starts afresh.
        if (looping != mSourceWasLooping) {
            mSourceWasLooping = looping;
            mValidStart = 0;
            mValidEnd = 0;
        }
        newStart = std::max<int64_t>(0, mNextPosition.load());
        newEnd = newStart + ringSize - kRingGap;
        if (newStart < mValidStart.load() || newStart >= mValidEnd.load()) {
            // The play position left the buffered range: start afresh there.
            newEnd = std::min(newEnd, newStart + kChunk);
            sectionStart = newStart;
            sectionEnd = newEnd;
            mValidStart = 0;
            mValidEnd = 0;
        } else if (std::llabs(newStart - mValidStart.load()) > kTopUpMargin ||
                   std::llabs(newEnd - mValidEnd.load()) > kTopUpMargin) {
            // With a ring of 8192 holding 0 to 8188 and the position at 1000, the wanted end is
            // 9188: both ends lag by 1000, so 8188 to 9188 is read. At position 400 nothing would
            // be due.
            newEnd = std::min(newEnd, mValidEnd.load() + kChunk);
            sectionStart = mValidEnd.load();
            sectionEnd = newEnd;
            // Given up before the read: the new samples overwrite the ring places of those before
            // newStart, while fillBlock may still copy the rest of the range.
            mValidStart = newStart;
            mValidEnd = std::min(mValidEnd.load(), newEnd);
        }
    }
    if (sectionStart >= sectionEnd) return false;

    const int startIndex = static_cast<int>(sectionStart % ringSize);
    const int endIndex = static_cast<int>(sectionEnd % ringSize);
    // A section that crosses the ring's end is read in two parts: 8188 to 9188 in a ring of 8192
    // puts 4 samples at index 8188 and 996 at index 0.
    if (startIndex < endIndex) {
        readIntoRing(sectionStart, endIndex - startIndex, startIndex);
    } else {
        const int first = ringSize - startIndex;
        readIntoRing(sectionStart, first, startIndex);
        if (endIndex > 0) readIntoRing(sectionStart + first, endIndex, 0);
    }
    {
        LockGuard guard(mLock);
        // Published only now that the samples are written, so fillBlock cannot copy a half-filled
        // section.
        mValidStart = newStart;
        mValidEnd = newEnd;
    }
    mReadyEvent.signal();
    return true;
}

void BufferingAudioSource::readIntoRing(int64_t start, int length, int index) {
    // Chunks that follow one another read straight on without a seek.
    if (mSource->readPosition() != start) mSource->seekToSample(start);
    mSource->fillBlock(AudioBlockRequest(&mRing, index, length));
}

bool BufferingAudioSource::waitForBlock(const AudioBlockRequest& request, int timeoutMs) {
    if (!mSource || mSource->totalSamples() <= 0) return false;
    const int64_t position = mNextPosition.load();
    if (position + request.numSamples < 0) return true;
    if (!mSource->isLoopOn() && position > mSource->totalSamples()) return true;
    const int64_t begin = audioClockMillis();
    int64_t elapsed = 0;
    while (elapsed <= timeoutMs) {
        {
            LockGuard guard(mLock);
            const int64_t pos = mNextPosition.load();
            const int64_t start = clampTo(pos, mValidStart.load(), mValidEnd.load()) - pos;
            const int64_t end = clampTo(pos + request.numSamples, mValidStart.load(), mValidEnd.load()) - pos;
            // Offsets from the position. If the position lies beyond the range, both clamp to the
            // range's end and come out equal, so start < end fails.
            if (start <= 0 && start < end && end >= request.numSamples) return true;
        }
        if (elapsed < timeoutMs) {
            // A block is waiting: the next chunk is due now, not at the
            // scheduler's next pass.
            if (mThread) mThread->wakeClient(this);
            if (!mReadyEvent.wait(static_cast<int>(timeoutMs - elapsed))) return false;
        }
        elapsed = audioClockMillis() - begin;
    }
    return false;
}

void BufferingAudioSource::fillBlock(const AudioBlockRequest& request) {
    if (!request.buffer || request.numSamples <= 0) return;
    waitForBlock(request, kBlockWaitMs);
    // The range may have moved since the wait, and the wait may have timed out, so the cover is
    // worked out again under the lock.
    LockGuard guard(mLock);
    const int ringSize = mRing.numSamples();
    const int64_t pos = mNextPosition.load();
    const int64_t validStart = clampTo(pos, mValidStart.load(), mValidEnd.load()) - pos;
    const int64_t validEnd = clampTo(pos + request.numSamples, mValidStart.load(), mValidEnd.load()) - pos;
    if (validStart == validEnd || ringSize <= 0) {
        // Nothing buffered for this block: silence, and the stream waits.
        request.clearActiveBufferRegion();
        return;
    }
    AudioBuffer<float>& out = *request.buffer;
    // For a block of 512 at position 1000 with 1200 to 1400 buffered, 200 samples are cleared, 200
    // copied and the last 112 cleared.
    if (validStart > 0) out.clear(request.startSample, static_cast<int>(validStart));
    if (validEnd < request.numSamples)
        out.clear(request.startSample + static_cast<int>(validEnd),
                  request.numSamples - static_cast<int>(validEnd));
    const int count = static_cast<int>(validEnd - validStart);
    const int ringIndex = static_cast<int>((pos + validStart) % ringSize);
    const int firstPart = std::min(count, ringSize - ringIndex);
    const int destStart = request.startSample + static_cast<int>(validStart);
    for (int c = std::min(mNumberOfChannels, out.numChannels()) - 1; c >= 0; --c) {
        float* dest = out.writePointer(c, destStart);
        const float* ring = mRing.channelPointer(c);
        std::copy_n(ring + ringIndex, firstPart, dest);
        if (count > firstPart) std::copy_n(ring, count - firstPart, dest + firstPart);
    }
    // A partly covered block still advances by its full length, so its silent parts are skipped,
    // not played late.
    mNextPosition = pos + request.numSamples;
}

}  // namespace KYVideoEngine::Audio
