/*
 * Feeds the input in fixed blocks to a sonic stream and reads the altered sound back, converting
 * between separate channel buffers and interleaved frames. fillBlock drives it all: it applies
 * pending rates, pulls input until enough frames are ready or a cap is reached, then reads them
 * out. The setters only store a value and raise a flag, and mLock guards the stream, the rates and
 * that flag. beginPlayback creates the stream and endPlayback destroys it; without one, fillBlock
 * gives silence.
 */
#include "Render/Audio/SonicAudioSource.h"

#include <sonic.h>

#include <algorithm>

#include "Render/Audio/AudioBlockRequest.h"

namespace KYVideoEngine::Audio {

// The clamp matches pullInput and readOutput, which handle one or two channels.
SonicAudioSource::SonicAudioSource(AudioSource* input, bool ownsInput, int channels)
    : mOwnsInput(ownsInput), mInput(input), mNumChannels(std::clamp(channels, 1, 2)) {}

SonicAudioSource::~SonicAudioSource() {
    if (mStream) sonicDestroyStream(mStream);
    if (mOwnsInput) delete mInput;
}

void SonicAudioSource::beginPlayback(int samplesPerBlock, double sampleRate) {
    if (mInput) mInput->beginPlayback(samplesPerBlock, sampleRate);
    LockGuard guard(mLock);
    mBuffer.setSize(mNumChannels, kInputBlock);
    const int rate = static_cast<int>(sampleRate);
    // A stream left from an earlier preparation is kept and only told of a changed sample rate.
    if (mStream && sonicGetSampleRate(mStream) != rate) sonicSetSampleRate(mStream, rate);
    if (!mStream) mStream = sonicCreateStream(rate, mNumChannels);
    // Raised even if no setter was called, because a new stream starts with the library's defaults
    // and not with mSpeed and mPitch.
    mRatesPending = true;
    applyPendingRates();
    // A stream that could not be created leaves the source unprepared, so fillBlock clears its
    // region.
    mPrepared = mStream != nullptr;
}

void SonicAudioSource::endPlayback() {
    if (mInput) mInput->endPlayback();
    LockGuard guard(mLock);
    if (mStream) sonicDestroyStream(mStream);
    mStream = nullptr;
    mPrepared = false;
}

void SonicAudioSource::setSpeed(float speed) {
    // Also false for NaN, which therefore never reaches the stream; setPitch tests the same way.
    if (!(speed > 0.0f)) return;
    LockGuard guard(mLock);
    if (speed == mSpeed) return;
    mSpeed = speed;
    mRatesPending = true;
}

void SonicAudioSource::setPitch(float pitch) {
    if (!(pitch > 0.0f)) return;
    LockGuard guard(mLock);
    if (pitch == mPitch) return;
    mPitch = pitch;
    mRatesPending = true;
}

void SonicAudioSource::applyPendingRates() {
    if (!mStream || !mRatesPending) return;
    sonicSetSpeed(mStream, mSpeed);
    sonicSetPitch(mStream, mPitch);
    // A new pitch changes the stream's resampling ratio; positions counted
    // for the old one may lie past the new one's end, which the library
    // treats as a broken stream and ends the process on. Setting the rate
    // (always 1 here) starts that count again.
    sonicSetRate(mStream, 1.0f);
    mRatesPending = false;
}

float SonicAudioSource::speed() {
    LockGuard guard(mLock);
    return mSpeed;
}

float SonicAudioSource::pitch() {
    LockGuard guard(mLock);
    return mPitch;
}

bool SonicAudioSource::isPrepared() {
    LockGuard guard(mLock);
    return mPrepared;
}

void SonicAudioSource::flush() {
    LockGuard guard(mLock);
    if (!mStream) return;
    sonicFlushStream(mStream);
    // Room for 256 stereo frames; the library counts frames, so the same call also fits a mono
    // stream.
    float discard[2 * 256];
    while (sonicReadFloatFromStream(mStream, discard, 256) > 0) {
    }
}

// Needs a non-null stream, which fillBlock checks first. Finished frames still in the stream must
// be played before the input is used directly, or they would be skipped.
bool SonicAudioSource::passesThrough() const {
    return mSpeed == 1.0f && mPitch == 1.0f && sonicSamplesAvailable(mStream) == 0;
}

void SonicAudioSource::pullInput() {
    mInput->fillBlock(AudioBlockRequest(&mBuffer, 0, kInputBlock));
    const float* left = mBuffer.channelPointer(0);
    if (mNumChannels == 1) {
        sonicWriteFloatToStream(mStream, const_cast<float*>(left), kInputBlock);
        return;
    }
    const float* right = mBuffer.channelPointer(1);
    // The buffer holds 2048 floats, but the count given to the stream is 1024, because it is in
    // frames.
    mInterleaved.resize(2 * static_cast<size_t>(kInputBlock));
    for (int i = 0; i < kInputBlock; ++i) {
        mInterleaved[2 * i] = left[i];
        mInterleaved[2 * i + 1] = right[i];
    }
    sonicWriteFloatToStream(mStream, mInterleaved.data(), kInputBlock);
}

void SonicAudioSource::readOutput(const AudioBlockRequest& request, int channels) {
    const int n = request.numSamples;
    mInterleaved.resize(static_cast<size_t>(n) * static_cast<size_t>(mNumChannels));
    const int got = sonicReadFloatFromStream(mStream, mInterleaved.data(), n);
    const int count = std::max(0, got);
    // The step follows the stream's channels, not the request's: a mono request on a stereo stream
    // takes every second float, which is the left channel.
    const size_t stride = static_cast<size_t>(mNumChannels);
    float* left = request.buffer->writePointer(0, request.startSample);
    for (int i = 0; i < count; ++i) left[i] = mInterleaved[stride * static_cast<size_t>(i)];
    if (channels > 1) {
        float* right = request.buffer->writePointer(1, request.startSample);
        for (int i = 0; i < count; ++i) right[i] = mInterleaved[stride * static_cast<size_t>(i) + 1];
    }
    // Whatever the stream could not give stays silent.
    if (count < n) request.buffer->clear(request.startSample + count, n - count);
}

void SonicAudioSource::fillBlock(const AudioBlockRequest& request) {
    if (!request.buffer || request.numSamples <= 0) return;
    LockGuard guard(mLock);
    applyPendingRates();
    if (!mPrepared || !mStream || !mInput) {
        request.clearActiveBufferRegion();
        return;
    }
    const int channels = std::min(mNumChannels, request.buffer->numChannels());
    if (channels <= 0) return;
    if (passesThrough() && request.buffer->numChannels() <= mNumChannels) {
        mInput->fillBlock(request);
        return;
    }
    // Sources give silence past their end, so the stream fills up; the cap
    // only guards against a stream that stops giving out.
    const int maxPulls = kMaxPullsPerBlock + request.numSamples / kInputBlock;
    for (int pulls = 0; sonicSamplesAvailable(mStream) < request.numSamples && pulls < maxPulls; ++pulls)
        pullInput();
    readOutput(request, channels);
}

}  // namespace KYVideoEngine::Audio
