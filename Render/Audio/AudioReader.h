#pragma once

#include <cstdint>

#include "Render/Audio/AudioBuffer.h"
#include "Render/Audio/Range.h"

namespace KYVideoEngine::Audio {

// The base of every audio reader: material as planar samples addressed by
// sample number. A reader reports the material's real channel count; how
// many it delivers depends on the destination (a stereo buffer gets the
// first two, a mono file on both sides).
//
// Sample slots are 32-bit: floats when floatSamples() is true (every reader
// of the engine), else signed integers at full scale.
class AudioReader {
public:
    AudioReader() = default;
    virtual ~AudioReader();
    AudioReader(const AudioReader&) = delete;
    AudioReader& operator=(const AudioReader&) = delete;

    virtual bool isValid() const = 0;
    // The lowest and highest level of each of the first channelsToRead
    // channels over numSamples samples from startSample on.
    virtual void readLevelRanges(int64_t startSample, int64_t numSamples, Range<float>* results,
                                 int channelsToRead);
    // numSamples samples per destination channel from destOffset on; null
    // destination channels are skipped.
    virtual bool readInto(int** destChannels, int destCount, int destOffset, int64_t fileStart,
                          int numSamples) = 0;

    // Reads numSamples samples from sourceFirstSample (silence before sample
    // 0) into destCount channels. Destinations beyond the reader's channels
    // get copies of its last one, or silence.
    bool read(int* const* dest, int destCount, int64_t sourceFirstSample, int numSamples,
              bool fillLeftoverChannelsWithCopies);
    // The same into float channels (integer data converted), without copies.
    bool read(float* const* dest, int destCount, int64_t sourceFirstSample, int numSamples);
    // numSamples samples into the buffer from destStart on. Into a stereo
    // buffer a mono reader plays on both sides; the flags pick the channels
    // of a stereo reader for a mono buffer.
    void read(AudioBuffer<float>* buffer, int destStart, int numSamples, int64_t readerStartSample,
              bool useLeftChannel, bool useRightChannel);

    double sampleRate() const { return mSampleRate; }
    uint32_t sampleBits() const { return mSampleBits; }
    int64_t sampleCount() const { return mSampleCount; }
    uint32_t numChannels() const { return mNumChannels; }
    bool floatSamples() const { return mFloatSamples; }

protected:
    double mSampleRate = 0.0;
    uint32_t mSampleBits = 0;
    int64_t mSampleCount = 0;
    uint32_t mNumChannels = 0;
    bool mFloatSamples = false;
};

}  // namespace KYVideoEngine::Audio
