#pragma once

#include <cstddef>

namespace KYVideoEngine::Audio {

// Planar samples in one heap block: a table of numChannels + 1 channel
// pointers (the last one null), one run of samples per channel, then 32
// spare bytes. isSilent marks a buffer known to hold silence: operations on
// such a buffer skip their work, and every write through them or through a
// write pointer clears the mark. Only the float instance exists.
template <typename SampleType>
class AudioBuffer {
public:
    // No channels, no samples, no heap block.
    AudioBuffer();
    // The samples are not initialised.
    AudioBuffer(int numChannels, int numSamples);
    virtual ~AudioBuffer();
    AudioBuffer(const AudioBuffer&) = delete;
    AudioBuffer& operator=(const AudioBuffer&) = delete;

    int numChannels() const { return mNumChannels; }
    int numSamples() const { return mNumSamples; }
    size_t allocatedBytes() const { return mAllocatedBytes; }
    bool isSilent() const { return mIsSilent; }

    // Reading through these leaves isSilent alone.
    SampleType* channelPointer(int channel) const { return mChannels[channel]; }
    const SampleType* readPointer(int channel, int sampleIndex) const {
        return mChannels[channel] + sampleIndex;
    }
    // These clear isSilent.
    SampleType* writePointer(int channel) { return writePointer(channel, 0); }
    SampleType* writePointer(int channel, int sampleIndex);
    SampleType** writePointers();

    // Changes the sizes (nothing when both match). Each channel gets room for
    // the sample count rounded up to a multiple of 4. keepExistingContent
    // copies what fits; clearExtraSpace zeroes the new block (as does a
    // silent buffer); avoidReallocating keeps a block that is large enough.
    // isSilent keeps its value. Throws std::bad_alloc when the sizes do not fit
    // in memory.
    void setSize(int newNumChannels, int newNumSamples, bool keepExistingContent = false,
                 bool clearExtraSpace = false, bool avoidReallocating = false);

    // All samples; marks the buffer silent.
    void clear();
    // count samples from startSample in every channel; silent only when that
    // is the whole buffer.
    void clear(int startSample, int count);
    // Multiplies (0 zeroes, 1 leaves the samples alone); nothing on a silent
    // buffer.
    void applyGain(int channel, int startSample, int count, SampleType gain);
    // Sample i of count is multiplied by startGain + i * (endGain - startGain)
    // / count.
    void applyGainRamp(int channel, int startSample, int count, SampleType startGain, SampleType endGain);
    void copyFrom(int destChannel, int destStartSample, const AudioBuffer& source, int sourceChannel,
                  int sourceStartSample, int count);
    // Adds source x gain; into a silent buffer it copies.
    void addFrom(int destChannel, int destStartSample, const AudioBuffer& source, int sourceChannel,
                 int sourceStartSample, int count, SampleType gain = SampleType(1));

private:
    static constexpr int kPreallocatedChannels = 32;
    static constexpr size_t kSpareBytes = 32;

    void allocateData();
    void layOutChannels(char* block, size_t tableBytes, size_t samplesPerChannel, int channels);
    void replaceBlock(char* block, size_t bytes);

    int mNumChannels = 0;
    int mNumSamples = 0;
    size_t mAllocatedBytes = 0;
    SampleType** mChannels;
    char* mData = nullptr;
    SampleType* mPreallocatedChannelSpace[kPreallocatedChannels] = {};
    bool mIsSilent = false;
};

extern template class AudioBuffer<float>;

using AudioSampleBuffer = AudioBuffer<float>;

}  // namespace KYVideoEngine::Audio
