#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "Render/Audio/AudioReader.h"
#include "Render/Audio/CriticalSection.h"
#include "Render/Audio/Range.h"
#include "Render/Audio/TimeSliceClient.h"

namespace KYVideoEngine::Audio {

class AudioThumbnail;
class TimeSliceThread;

// Reads a thumbnail's levels from its reader on the cache's thread, at most
// 256 thumbnail samples of every channel per slice, and stores the finished
// thumbnail in the cache. The reader is dropped 3 s after its last use once
// reading is over.
class LevelDataSource : public TimeSliceClient {
public:
    static constexpr int kThumbSamplesPerSlice = 256;
    static constexpr int kIdleDelayMs = 200;
    static constexpr int kReaderKeepMs = 3000;

    LevelDataSource(AudioThumbnail& owner, std::unique_ptr<AudioReader> reader, int64_t hash);
    // Off the thread (waiting for a running slice), then the reader goes.
    ~LevelDataSource() override;

    // Takes the material's shape from the reader and starts reading from
    // finished on; a reader with nothing (left) to read is dropped at once.
    void begin(int64_t finished);
    // For a thumbnail the cache filled: its shape, nothing to read.
    void adoptStored(int64_t length, double sampleRate, int channels, int64_t finished);
    int runTimeSlice() override;
    // The next slice of levels (under the reader lock); true once complete.
    bool readNextLevels();
    bool isComplete() const { return mFinished.load() >= mLength.load(); }
    void releaseReader();
    int64_t thumbIndexOf(int64_t sample) const;
    // One range per channel of the reader for count samples from start; the
    // vector grows at its front to the reader's channels.
    void readLevels(int64_t start, int count, std::vector<Range<float>>& levels);

    int64_t length() const { return mLength.load(); }
    int64_t finished() const { return mFinished.load(); }
    double sampleRate() const { return mSampleRate.load(); }
    int numChannels() const { return mNumChannels.load(); }
    int64_t hash() const { return mHash; }

private:
    TimeSliceThread* thread() const;

    AudioThumbnail& mOwner;
    const int64_t mHash;
    CriticalSection mReaderLock;
    std::unique_ptr<AudioReader> mReader;
    std::atomic<int64_t> mLength{0};
    std::atomic<int64_t> mFinished{0};
    std::atomic<double> mSampleRate{0.0};
    std::atomic<int> mNumChannels{0};
    std::atomic<int64_t> mLastReaderUse{0};
};

}  // namespace KYVideoEngine::Audio
