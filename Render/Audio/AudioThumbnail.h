#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "Render/Audio/AudioBuffer.h"
#include "Render/Audio/AudioThumbnailBase.h"
#include "Render/Audio/CriticalSection.h"
#include "Render/Audio/MinMaxValue.h"
#include "Render/Audio/ThumbData.h"

namespace KYVideoEngine::Audio {

class AudioThumbnailCache;
class LevelDataSource;

// A compact overview of a sound for drawing waveforms: for every block of S
// source samples (a thumbnail sample) and every channel, the lowest and
// highest sample as two signed bytes. Filled in the background from a reader
// on its cache's "thumb cache" thread (or at once from the cache), or from
// sample buffers through setFormat and appendBlock. Stored as a "jatm"
// record (writeTo, readFrom).
//
// The cache must outlive the thumbnail. Queries may come from any thread
// while the background reading goes on; they see what has been read so far.
class AudioThumbnail final : public AudioThumbnailBase {
public:
    static constexpr int kMaxChannels = 64;
    static constexpr int kHeaderBytes = 52;
    // The levels a reader's thumbnail sets aside before any are read: a
    // length the reader only claims (a header can claim anything) never
    // allocates more; a longer sound grows its channels as levels arrive.
    static constexpr int64_t kPreparedEntries = int64_t{1} << 20;

    AudioThumbnail(int samplesPerThumbSample, AudioThumbnailCache* cache);
    ~AudioThumbnail();

    void reset() override;
    void attachReader(std::unique_ptr<AudioReader> reader, int64_t hash) override;
    // False, with the thumbnail unchanged, for data that is not a sound
    // "jatm" record: another magic, S not above 0, a channel count outside
    // 0 ... 64, a negative entry count, a negative sample count or more
    // finished than total, or fewer level pairs than it counts.
    bool readFrom(InputStream& input) override;
    void writeTo(OutputStream& output) override;
    int channelCount() const override { return mNumChannels.load(); }
    double lengthSeconds() const override;
    // One block of slack: the partial last block never gets levels.
    bool isComplete() const override;
    int64_t finishedSamples() const override { return mFinishedSamples.load(); }
    float peakLevel() override;
    // The levels of a channel between two times, as fractions of full scale
    // (x / 128); zeros for a channel it does not have or without a rate.
    void levelRange(double startSeconds, double endSeconds, int channel, float& low, float& high) override;
    int64_t sourceHash() const override;

    // Empties the thumbnail for appendBlock.
    void setFormat(int channels, double sampleRate, int64_t totalSamples);
    // count samples of the buffer from offset on, the source's samples from
    // startSample on.
    void appendBlock(int64_t startSample, const AudioBuffer<float>& buffer, int offset, int count);
    // finished / total, 0 ... 1.
    double progress() const;
    // count level pairs per channel from entry firstIndex on; channel c's
    // run starts at runs + c * count.
    void storeLevels(const MinMaxValue* runs, int64_t firstIndex, int channels, int64_t count);

    int samplesPerThumbSample() const { return mSamplesPerThumbSample.load(); }
    AudioThumbnailCache* cache() const { return mCache; }

private:
    bool attachLevelSource(std::unique_ptr<LevelDataSource> source);
    // Under mLock: channel data up to the channel count, entries each.
    void ensureChannels(int64_t entries);
    // Under mLock.
    void clearData();

    AudioThumbnailCache* const mCache;
    std::unique_ptr<LevelDataSource> mLevelSource;
    std::vector<std::unique_ptr<ThumbData>> mChannels;
    std::atomic<int> mSamplesPerThumbSample;
    std::atomic<int64_t> mTotalSamples{0};
    std::atomic<int64_t> mFinishedSamples{0};
    std::atomic<int> mNumChannels{0};
    std::atomic<double> mSampleRate{0.0};
    mutable CriticalSection mLock;
};

}  // namespace KYVideoEngine::Audio
