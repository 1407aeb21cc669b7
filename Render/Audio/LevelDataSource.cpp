/*
 * Turns a reader's samples into a thumbnail's levels, slice by slice on the cache's thread. begin
 * fixes the shape and joins the thread; runTimeSlice then calls readNextLevels until mFinished
 * reaches mLength, has the cache store the result, and later lets the idle reader go. mReaderLock
 * guards the reader, while the atomics let progress be asked for without it. The lock is not held
 * while levels or the finished thumbnail are handed over.
 */
#include "Render/Audio/LevelDataSource.h"

#include <algorithm>
#include <new>

#include "Render/Audio/AudioClock.h"
#include "Render/Audio/AudioThumbnail.h"
#include "Render/Audio/AudioThumbnailCache.h"
#include "Render/Audio/MinMaxValue.h"
#include "Render/Audio/ThumbData.h"
#include "Render/log/corelog.h"

namespace KYVideoEngine::Audio {

LevelDataSource::LevelDataSource(AudioThumbnail& owner, std::unique_ptr<AudioReader> reader, int64_t hash)
    : mOwner(owner), mHash(hash), mReader(std::move(reader)) {}

LevelDataSource::~LevelDataSource() {
    // Leaving the thread comes first, so that no slice can still be using the reader or the
    // members about to be destroyed.
    if (TimeSliceThread* serving = thread()) serving->removeClient(this);
    releaseReader();
}

TimeSliceThread* LevelDataSource::thread() const {
    return mOwner.cache() ? &mOwner.cache()->thread() : nullptr;
}

void LevelDataSource::begin(int64_t finished) {
    LockGuard guard(mReaderLock);
    mFinished = finished;
    if (mReader) {
        // No more samples than a thumbnail can hold levels for.
        const int64_t s = mOwner.samplesPerThumbSample();
        mLength = std::min(mReader->sampleCount(), (ThumbData::kMaxEntries - 1) * s);
        // Channels past what a stored thumbnail can hold are left out.
        mNumChannels = int(std::min<uint32_t>(mReader->numChannels(), AudioThumbnail::kMaxChannels));
        mSampleRate = mReader->sampleRate();
    }
    TimeSliceThread* serving = thread();
    // The shape and position are set before the client is added, so the first slice already sees
    // them.
    if (serving && mLength.load() > 0 && !isComplete()) {
        serving->addClient(this, 0);
    } else {
        mReader.reset();
    }
}

void LevelDataSource::adoptStored(int64_t length, double sampleRate, int channels, int64_t finished) {
    LockGuard guard(mReaderLock);
    mLength = length;
    mSampleRate = sampleRate;
    mNumChannels = channels;
    mFinished = finished;
}

void LevelDataSource::releaseReader() {
    LockGuard guard(mReaderLock);
    mReader.reset();
}

int64_t LevelDataSource::thumbIndexOf(int64_t sample) const {
    return sample / mOwner.samplesPerThumbSample();
}

int LevelDataSource::runTimeSlice() {
    if (isComplete()) {
        {
            LockGuard guard(mReaderLock);
            // With a last use at 10000 ms the reader stays through 13000 ms; each readLevels call
            // moves that time on.
            if (mReader && audioClockMillis() <= mLastReaderUse.load() + kReaderKeepMs) return kIdleDelayMs;
        }
        releaseReader();
        return -1;
    }
    bool justFinished = false;
    {
        LockGuard guard(mReaderLock);
        if (mReader) {
            if (!readNextLevels()) return 0;
            justFinished = true;
        }
    }
    // Done after the reader lock's scope has ended. The next slice takes the complete branch above
    // and does not store again.
    if (justFinished && mOwner.cache()) mOwner.cache()->store(mOwner, mHash);
    return kIdleDelayMs;
}

// Call with mReaderLock held exactly once: the lock is recursive, and the UnlockGuard below gives
// back only one level.
bool LevelDataSource::readNextLevels() {
    if (isComplete()) return true;
    const int64_t s = mOwner.samplesPerThumbSample();
    const int64_t n = std::min(mLength.load() - mFinished.load(), s * kThumbSamplesPerSlice);
    if (n > 0) {
        const int64_t first = thumbIndexOf(mFinished.load());
        // The difference of two rounded-down indices: with s = 512 and 200000 samples, the first
        // slice takes 131072 samples for 256 levels, the second the other 68928 for 390 - 256 =
        // 134 levels.
        const int64_t m = thumbIndexOf(mFinished.load() + n) - first;
        const int channels = mNumChannels.load();
        std::vector<MinMaxValue> runs;
        std::vector<Range<float>> ranges;
        try {
            runs.resize(size_t(m * channels));
            ranges.resize(size_t(channels));
        } catch (const std::bad_alloc&) {
            // Nothing more can be read: the material stays as far as it got.
            Core::logError("Audio thumbnail: no memory for the levels of %d channels", channels);
            mFinished = mLength.load();
            return true;
        }
        for (int64_t i = 0; i < m; ++i) {
            mReader->readLevelRanges((first + i) * s, s, ranges.data(), channels);
            for (int c = 0; c < channels; ++c) runs[size_t(c * m + i)].setFromRange(ranges[size_t(c)]);
        }
        {
            // The thumbnail lock is never taken under the reader lock.
            UnlockGuard unlocked(mReaderLock);
            mOwner.storeLevels(runs.data(), first, channels, m);
        }
        // Counted only after the handover, so progress seen by others covers levels already
        // stored. mReader may have been released while the lock was open, so it must not be used
        // from here on without a new check.
        mFinished += n;
        mLastReaderUse = audioClockMillis();
    }
    return isComplete();
}

void LevelDataSource::readLevels(int64_t start, int count, std::vector<Range<float>>& levels) {
    LockGuard guard(mReaderLock);
    if (!mReader) return;
    const int channels = int(std::min<uint32_t>(mReader->numChannels(), AudioThumbnail::kMaxChannels));
    // Ranges already there move to the back; the read is then given the entries from the front.
    if (int(levels.size()) < channels)
        levels.insert(levels.begin(), size_t(channels) - levels.size(), Range<float>());
    mReader->readLevelRanges(start, count, levels.data(), channels);
    mLastReaderUse = audioClockMillis();
}

}  // namespace KYVideoEngine::Audio
