/*
 * Shifts reads by mStartSample onto the source and hides what lies past mLength. The constructor
 * takes over the source's format and lets setSubsection fix the range, which can be moved later
 * without touching the source.
 */
#include "Render/Audio/AudioSubsectionReader.h"

#include <algorithm>
#include <cstring>

namespace KYVideoEngine::Audio {

AudioSubsectionReader::AudioSubsectionReader(AudioReader* source, int64_t startSample, int64_t length,
                                             bool ownsSource)
    : mSource(source), mOwnsSource(ownsSource) {
    if (mSource) {
        mSampleRate = mSource->sampleRate();
        mSampleBits = mSource->sampleBits();
        mNumChannels = mSource->numChannels();
        mFloatSamples = mSource->floatSamples();
    }
    setSubsection(startSample, length);
}

AudioSubsectionReader::~AudioSubsectionReader() {
    if (mOwnsSource) delete mSource;
}

void AudioSubsectionReader::setSubsection(int64_t startSample, int64_t length) {
    const int64_t sourceLength = mSource ? mSource->sampleCount() : 0;
    mStartSample = startSample;
    // For a source of 1000 samples, start 800 and length 500 give 200; a start of 1200 or a
    // negative length gives 0.
    mLength = std::min(std::max<int64_t>(0, sourceLength - startSample), length);
    mLength = std::max<int64_t>(0, mLength);
    mSampleCount = mLength;
}

bool AudioSubsectionReader::readInto(int** destChannels, int destCount, int destOffset, int64_t fileStart,
                                     int numSamples) {
    // The whole request is zeroed before it is shortened, so its tail stays silent: with a length
    // of 200, a read of 128 at 150 clears 128 samples and then reads 50.
    if (mLength - fileStart < numSamples) {
        for (int c = 0; c < destCount; ++c) {
            if (destChannels[c])
                std::memset(destChannels[c] + destOffset, 0,
                            sizeof(int) * static_cast<size_t>(std::max(0, numSamples)));
        }
        numSamples = static_cast<int>(std::max<int64_t>(0, mLength - fileStart));
    }
    // Having nothing left to read counts as success.
    if (numSamples <= 0 || !mSource) return true;
    return mSource->readInto(destChannels, destCount, destOffset, fileStart + mStartSample, numSamples);
}

}  // namespace KYVideoEngine::Audio
