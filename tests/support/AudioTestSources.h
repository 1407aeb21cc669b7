#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Render/Audio/AudioBuffer.h"
#include "Render/Audio/PositionableAudioSource.h"

namespace kytest {

// A generated audio fixture's path.
std::string audioFixture(const std::string& name);
// The floats of a raw little-endian f32 file.
std::vector<float> rawFloats(const std::string& path);

// A positionable source made of a formula: sample p (on every channel)
// holds value(p); it records its preparation and its seeks.
class FormulaAudioSource : public KYVideoEngine::Audio::PositionableAudioSource {
public:
    using Formula = std::function<float(int64_t position, int channel)>;

    FormulaAudioSource(Formula value, int64_t length, bool loop = false);
    // The position itself as the sample value.
    static FormulaAudioSource ramp(int64_t length);

    void beginPlayback(int samplesPerBlock, double sampleRate) override;
    void endPlayback() override { ++mReleases; }
    void fillBlock(const KYVideoEngine::Audio::AudioBlockRequest& request) override;
    void seekToSample(int64_t sample) override;
    int64_t readPosition() const override { return mPosition; }
    int64_t totalSamples() const override { return mLength; }
    bool isLoopOn() const override { return mLoop.load(); }
    // A read-ahead thread may ask while the test switches it.
    void setLoopOn(bool loop) override { mLoop.store(loop); }

    int preparations() const { return mPreparations; }
    int releases() const { return mReleases; }
    int preparedBlockSize() const { return mBlockSize; }
    double preparedRate() const { return mRate; }
    const std::vector<int64_t>& seeks() const { return mSeeks; }
    // Samples handed out so far.
    int64_t pulled() const { return mPulled; }

private:
    Formula mValue;
    int64_t mLength;
    std::atomic<bool> mLoop;
    int64_t mPosition = 0;
    int64_t mPulled = 0;
    int mPreparations = 0;
    int mReleases = 0;
    int mBlockSize = 0;
    double mRate = 0.0;
    std::vector<int64_t> mSeeks;
};

// Pulls blocks of a source into one long channel list.
std::vector<float> pullSamples(KYVideoEngine::Audio::AudioSource& source, int blockSize, int blocks,
                               int channel = 0, int channels = 2);

}  // namespace kytest
