/*
 * Supplies audio tests with fixture data, a source computed from a formula, and a helper that
 * pulls samples from a source. The formula source keeps a running position that seekToSample sets
 * and fillBlock advances, and counts what was asked of it for tests to compare. pullSamples
 * neither prepares nor seeks, so it starts wherever the source stands.
 */
#include "tests/support/AudioTestSources.h"

#include <cstring>
#include <utility>

#include "Render/Audio/AudioBlockRequest.h"
#include "tests/support/FileBytes.h"

namespace kytest {

using KYVideoEngine::Audio::AudioBlockRequest;
using KYVideoEngine::Audio::AudioBuffer;

std::string audioFixture(const std::string& name) {
    return std::string(KY_FIXTURE_DIR) + "/" + name;
}

std::vector<float> rawFloats(const std::string& path) {
    const std::vector<uint8_t> bytes = fileBytes(path);
    // Bytes that do not fill a whole float are ignored: 10 bytes give 2 samples.
    std::vector<float> samples(bytes.size() / sizeof(float));
    if (!samples.empty()) std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    return samples;
}

FormulaAudioSource::FormulaAudioSource(Formula value, int64_t length, bool loop)
    : mValue(std::move(value)), mLength(length), mLoop(loop) {}

// A float holds whole numbers exactly up to 16777216; beyond that neighbouring positions can give
// the same value.
FormulaAudioSource FormulaAudioSource::ramp(int64_t length) {
    return FormulaAudioSource([](int64_t p, int) { return static_cast<float>(p); }, length);
}

void FormulaAudioSource::beginPlayback(int samplesPerBlock, double sampleRate) {
    ++mPreparations;
    mBlockSize = samplesPerBlock;
    mRate = sampleRate;
}

void FormulaAudioSource::seekToSample(int64_t sample) {
    mSeeks.push_back(sample);
    mPosition = sample;
}

void FormulaAudioSource::fillBlock(const AudioBlockRequest& request) {
    for (int c = 0; c < request.buffer->numChannels(); ++c) {
        float* out = request.buffer->writePointer(c, request.startSample);
        for (int i = 0; i < request.numSamples; ++i) {
            int64_t p = mPosition + i;
            // With length 10, position 8 and a block of 4, a looping source gives samples 8, 9, 0
            // and 1. Without looping the formula is also asked for positions past the length.
            if (mLoop && mLength > 0) p %= mLength;
            out[i] = mValue(p, c);
        }
    }
    // Advanced once, after the channels, so that they all cover the same positions. It is not
    // wrapped, so a looping source's position can exceed its length.
    mPosition += request.numSamples;
    mPulled += request.numSamples;
}

std::vector<float> pullSamples(KYVideoEngine::Audio::AudioSource& source, int blockSize, int blocks,
                               int channel, int channels) {
    AudioBuffer<float> buffer(channels, blockSize);
    std::vector<float> samples;
    samples.reserve(static_cast<size_t>(blockSize) * static_cast<size_t>(blocks));
    for (int b = 0; b < blocks; ++b) {
        source.fillBlock(AudioBlockRequest(buffer));
        const float* data = buffer.channelPointer(channel);
        // Copied out before the next round, since one buffer serves every block.
        samples.insert(samples.end(), data, data + blockSize);
    }
    return samples;
}

}  // namespace kytest
