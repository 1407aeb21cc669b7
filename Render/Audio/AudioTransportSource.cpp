#include "Render/Audio/AudioTransportSource.h"

#include <algorithm>
#include <memory>

#include "Render/Audio/AudioBlockRequest.h"
#include "Render/Audio/BufferingAudioSource.h"
#include "Render/Audio/ResamplingAudioSource.h"
#include "Render/Audio/SonicAudioSource.h"

namespace KYVideoEngine::Audio {

namespace {

constexpr int kFadeSamples = 256;

}  // namespace

AudioTransportSource::AudioTransportSource() = default;

AudioTransportSource::~AudioTransportSource() {
    setSource(nullptr);
    endPlayback();
}

void AudioTransportSource::setSource(PositionableAudioSource* newSource, int readAheadSize,
                                     TimeSliceThread* thread, double sourceRateToCorrectFor,
                                     int maxNumChannels) {
    if (newSource == mSource) {
        if (!mSource) return;
        setSource(nullptr, 0, nullptr, 0.0, 2);
    }
    mReadAheadSize = readAheadSize;
    mInputRate = sourceRateToCorrectFor;

    std::unique_ptr<ResamplingAudioSource> oldResampler(mRateSource);
    std::unique_ptr<BufferingAudioSource> oldBuffering(mBufferingSource);
    std::unique_ptr<SonicAudioSource> oldSonic(mSonicSource);
    AudioSource* oldMaster = mOutputSource;

    std::unique_ptr<BufferingAudioSource> newBuffering;
    std::unique_ptr<ResamplingAudioSource> newResampler;
    std::unique_ptr<SonicAudioSource> newSonic;
    PositionableAudioSource* newPositionable = nullptr;
    if (newSource) {
        newPositionable = newSource;
        if (readAheadSize > 0) {
            newBuffering = std::make_unique<BufferingAudioSource>(newSource, thread, readAheadSize,
                                                                  maxNumChannels, true);
            newPositionable = newBuffering.get();
        }
        newPositionable->seekToSample(0);
        AudioSource* newMaster = newPositionable;
        if (sourceRateToCorrectFor > 0.0) {
            newResampler = std::make_unique<ResamplingAudioSource>(newPositionable, false, maxNumChannels);
            newMaster = newResampler.get();
        }
        newSonic = std::make_unique<SonicAudioSource>(newMaster, false, maxNumChannels);
        if (mPrepared) {
            if (newResampler && mInputRate > 0.0 && mSampleRate > 0.0)
                newResampler->setRatio(mInputRate / mSampleRate);
            newSonic->beginPlayback(mBlockSize, mSampleRate);
        }
    }
    {
        LockGuard guard(mLock);
        mSource = newSource;
        mBufferingSource = newBuffering.release();
        mRateSource = newResampler.release();
        mSonicSource = newSonic.release();
        mSeekableSource = newPositionable;
        mOutputSource = mSonicSource;
        mInputAtEnd = false;
        mPlaying = false;
    }
    if (oldMaster) oldMaster->endPlayback();
    oldSonic.reset();
    oldBuffering.reset();
    oldResampler.reset();
}

void AudioTransportSource::beginPlayback(int samplesPerBlock, double sampleRate) {
    LockGuard guard(mLock);
    mSampleRate = sampleRate;
    mBlockSize = samplesPerBlock;
    if (mOutputSource) mOutputSource->beginPlayback(samplesPerBlock, sampleRate);
    if (mRateSource && mInputRate > 0.0) mRateSource->setRatio(mInputRate / mSampleRate);
    mInputAtEnd = false;
    mPrepared = true;
}

void AudioTransportSource::endPlayback() {
    LockGuard guard(mLock);
    if (mOutputSource) mOutputSource->endPlayback();
    mPrepared = false;
}

void AudioTransportSource::seekToSample(int64_t sample) {
    LockGuard guard(mLock);
    if (!mSeekableSource) return;
    if (mSampleRate > 0.0 && mInputRate > 0.0)
        sample = static_cast<int64_t>(double(sample) * mInputRate / mSampleRate);
    mSeekableSource->seekToSample(sample);
    if (mRateSource) mRateSource->clearHistory();
    if (mSonicSource) mSonicSource->flush();
    mInputAtEnd = false;
}

int64_t AudioTransportSource::readPosition() const {
    LockGuard guard(mLock);
    if (!mSeekableSource) return 0;
    const double ratio = mSampleRate > 0.0 && mInputRate > 0.0 ? mSampleRate / mInputRate : 1.0;
    return static_cast<int64_t>(double(mSeekableSource->readPosition()) * ratio);
}

int64_t AudioTransportSource::totalSamples() const {
    LockGuard guard(mLock);
    if (!mSeekableSource) return 0;
    const double ratio = mSampleRate > 0.0 && mInputRate > 0.0 ? mSampleRate / mInputRate : 1.0;
    return static_cast<int64_t>(double(mSeekableSource->totalSamples()) * ratio);
}

bool AudioTransportSource::isLoopOn() const {
    LockGuard guard(mLock);
    return mSeekableSource && mSeekableSource->isLoopOn();
}

void AudioTransportSource::setPosition(double seconds) {
    LockGuard guard(mLock);
    if (mSampleRate > 0.0) seekToSample(static_cast<int64_t>(seconds * mSpeed.load() * mSampleRate));
}

double AudioTransportSource::currentPosition() const {
    LockGuard guard(mLock);
    return mSampleRate > 0.0 ? double(readPosition()) / mSampleRate / mSpeed.load() : 0.0;
}

double AudioTransportSource::lengthInSeconds() const {
    LockGuard guard(mLock);
    return mSampleRate > 0.0 ? double(totalSamples()) / mSampleRate / mSpeed.load() : 0.0;
}

void AudioTransportSource::start() {
    if (mPlaying.load()) return;
    LockGuard guard(mLock);
    if (!mOutputSource || mPlaying.load()) return;
    // Out of silence there is no level to glide from: the first block plays
    // at the gain it is given.
    mPreviousGain = mGain.load();
    mPlaying = true;
    mStopped = false;
    mInputAtEnd = false;
}

void AudioTransportSource::stop() {
    mStopped = true;
    if (mPlaying.load()) mPlaying = false;
}

void AudioTransportSource::setSpeed(float speed) {
    LockGuard guard(mLock);
    if (!mSonicSource) return;
    mSpeed = speed;
    mSonicSource->setSpeed(speed);
}

void AudioTransportSource::setPitch(float pitch) {
    LockGuard guard(mLock);
    if (!mSonicSource) return;
    mPitch = pitch;
    mSonicSource->setPitch(pitch);
}

void AudioTransportSource::fillBlock(const AudioBlockRequest& request) {
    if (!request.buffer || request.numSamples <= 0) return;
    LockGuard guard(mLock);
    const float gain = mGain.load();
    if (!mOutputSource || mStopped.load()) {
        request.clearActiveBufferRegion();
        mStopped = true;
        mPreviousGain = gain;
        return;
    }
    mOutputSource->fillBlock(request);
    // The chain was replaced under a playing transport: hand over softly.
    if (!mPlaying.load()) request.fadeOutActiveBufferRegion(kFadeSamples);
    if (mSeekableSource && mSeekableSource->readPosition() > mSeekableSource->totalSamples() + 1 &&
        !mSeekableSource->isLoopOn()) {
        mPlaying = false;
        mInputAtEnd = true;
    }
    mStopped = !mPlaying.load();
    AudioBuffer<float>& buffer = *request.buffer;
    for (int c = buffer.numChannels() - 1; c >= 0; --c)
        buffer.applyGainRamp(c, request.startSample, request.numSamples, mPreviousGain, gain);
    mPreviousGain = gain;
}

}  // namespace KYVideoEngine::Audio
