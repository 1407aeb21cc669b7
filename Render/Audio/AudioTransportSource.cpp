/*
 * Plays one positionable source through a chain built in setSource: optional read-ahead, optional
 * rate conversion, then the speed and pitch stage that fillBlock pulls from. Seeks go to the
 * seekable end of that chain, while audio is taken from its output end, so positions are converted
 * between the two rates on the way. A chain has to be set before start, speed or pitch take
 * effect. The playing and stopped flags together decide whether a block sounds, fades out or is
 * silent. The lock is taken again by nested calls, so it must stay re-entrant.
 */
#include "Render/Audio/AudioTransportSource.h"

#include <algorithm>
#include <memory>

#include "Render/Audio/AudioBlockRequest.h"
#include "Render/Audio/BufferingAudioSource.h"
#include "Render/Audio/ResamplingAudioSource.h"
#include "Render/Audio/SonicAudioSource.h"

namespace KYVideoEngine::Audio {

namespace {

// About 5.8 ms at 44100 Hz.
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
    // A source that is set again is detached first, so its old chain is gone before a new one is
    // wrapped around it. Null over null has nothing to do.
    if (newSource == mSource) {
        if (!mSource) return;
        setSource(nullptr, 0, nullptr, 0.0, 2);
    }
    mReadAheadSize = readAheadSize;
    mInputRate = sourceRateToCorrectFor;

    // These take ownership, but the members keep pointing at the old stages until the swap below,
    // so blocks can go on playing the old chain while the new one is built.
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
        // With a rate of 0 there is no conversion stage, and the position methods then use a ratio
        // of 1.
        if (sourceRateToCorrectFor > 0.0) {
            newResampler = std::make_unique<ResamplingAudioSource>(newPositionable, false, maxNumChannels);
            newMaster = newResampler.get();
        }
        newSonic = std::make_unique<SonicAudioSource>(newMaster, false, maxNumChannels);
        // Before beginPlayback the output rate is not known; beginPlayback then sets up the
        // waiting chain itself.
        if (mPrepared) {
            if (newResampler && mInputRate > 0.0 && mSampleRate > 0.0)
                newResampler->setRatio(mInputRate / mSampleRate);
            newSonic->beginPlayback(mBlockSize, mSampleRate);
        }
    }
    {
        // fillBlock holds this lock for its whole block, so the swap falls between two blocks and
        // none sees a half-replaced chain. mStopped is left alone: a transport that was playing
        // gives one more block, from the new chain and faded out, and then needs start again.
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
    // No member refers to the old stages any more, so they are ended and deleted without holding
    // up fillBlock.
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
    // The ratio is input samples per output sample: 48000 / 44100 is about 1.088.
    if (mRateSource && mInputRate > 0.0) mRateSource->setRatio(mInputRate / mSampleRate);
    mInputAtEnd = false;
    mPrepared = true;
}

void AudioTransportSource::endPlayback() {
    LockGuard guard(mLock);
    if (mOutputSource) mOutputSource->endPlayback();
    mPrepared = false;
}

// Takes a sample at the output rate and scales it to the source's: 44100 at 44100 Hz output
// becomes 48000 for a 48000 Hz source.
void AudioTransportSource::seekToSample(int64_t sample) {
    LockGuard guard(mLock);
    if (!mSeekableSource) return;
    if (mSampleRate > 0.0 && mInputRate > 0.0)
        sample = static_cast<int64_t>(double(sample) * mInputRate / mSampleRate);
    mSeekableSource->seekToSample(sample);
    // Both stages may still hold samples from before the seek, which would otherwise sound at the
    // new place.
    if (mRateSource) mRateSource->clearHistory();
    if (mSonicSource) mSonicSource->flush();
    mInputAtEnd = false;
}

// The inverse scaling of seekToSample. It reports how far the chain has pulled its input.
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

// Seconds here are as heard, after the speed change: 2 s at speed 1.5 is 3 s of material, sample
// 132300 at 44100 Hz. currentPosition and lengthInSeconds divide by the speed in turn.
void AudioTransportSource::setPosition(double seconds) {
    LockGuard guard(mLock);
    if (mSampleRate > 0.0) seekToSample(static_cast<int64_t>(seconds * mSpeed.load() * mSampleRate));
}

// Seconds of material, whatever the speed; negative times go to the beginning.
void AudioTransportSource::setSourcePosition(double seconds) {
    LockGuard guard(mLock);
    if (mSampleRate > 0.0) seekToSample(static_cast<int64_t>(std::max(seconds, 0.0) * mSampleRate));
}

double AudioTransportSource::sourcePosition() const {
    LockGuard guard(mLock);
    return mSampleRate > 0.0 ? double(readPosition()) / mSampleRate : 0.0;
}

double AudioTransportSource::currentPosition() const {
    LockGuard guard(mLock);
    return mSampleRate > 0.0 ? double(readPosition()) / mSampleRate / mSpeed.load() : 0.0;
}

double AudioTransportSource::lengthInSeconds() const {
    LockGuard guard(mLock);
    return mSampleRate > 0.0 ? double(totalSamples()) / mSampleRate / mSpeed.load() : 0.0;
}

// The flag is tested again under the lock because another thread may have started the transport in
// between. Without a chain this does nothing.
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

// Takes no lock, so it does not wait for a block being mixed. That block fades out if it has not
// yet passed its mPlaying test; a block that begins afterwards is silent.
void AudioTransportSource::stop() {
    mStopped = true;
    if (mPlaying.load()) mPlaying = false;
}

// Without a chain the value is dropped, so call this after setSource. The stored speed also feeds
// the conversions between heard and material seconds.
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

// Limits the following blocks to samples [first, end), counted from the start of each block, until
// it is called again. A negative end means the whole block.
void AudioTransportSource::setBlockWindow(int first, int end) {
    LockGuard guard(mLock);
    mWindowFirst = std::max(0, first);
    mWindowEnd = end;
}

AudioBlockRequest AudioTransportSource::windowOf(const AudioBlockRequest& request) const {
    const int end = mWindowEnd < 0 ? request.numSamples : std::min(mWindowEnd, request.numSamples);
    // Keeps the length from going negative. A window of 100 to 300 in a 512-sample block gives 200
    // samples from startSample + 100.
    const int first = std::min(mWindowFirst, end);
    return AudioBlockRequest(request.buffer, request.startSample + first, end - first);
}

void AudioTransportSource::fillBlock(const AudioBlockRequest& request) {
    if (!request.buffer || request.numSamples <= 0) return;
    LockGuard guard(mLock);
    const float gain = mGain.load();
    const AudioBlockRequest played = windowOf(request);
    // An empty window silences the block without pulling from the chain, so the material does not
    // advance and the transport keeps playing.
    if (!mOutputSource || mStopped.load() || played.numSamples <= 0) {
        request.clearActiveBufferRegion();
        mStopped = mStopped.load() || !mOutputSource;
        mPreviousGain = gain;
        return;
    }
    clearOutside(request, played);
    mOutputSource->fillBlock(played);
    // The chain was replaced under a playing transport: hand over softly.
    if (!mPlaying.load()) played.fadeOutActiveBufferRegion(kFadeSamples);
    // The end is known only after the block has been pulled, so this last block gets no fade; the
    // ones after it are silent until start. A looping source never ends here.
    if (mSeekableSource && mSeekableSource->readPosition() > mSeekableSource->totalSamples() + 1 &&
        !mSeekableSource->isLoopOn()) {
        mPlaying = false;
        mInputAtEnd = true;
    }
    mStopped = !mPlaying.load();
    AudioBuffer<float>& buffer = *request.buffer;
    // The ramp spans only the played samples, from the last block's gain to the current one, so
    // that a volume change makes no step.
    for (int c = buffer.numChannels() - 1; c >= 0; --c)
        buffer.applyGainRamp(c, played.startSample, played.numSamples, mPreviousGain, gain);
    mPreviousGain = gain;
}

// The chain writes only the window, so the rest of the block is silenced here: for 100 to 300 of
// 512, 100 samples before and 212 after.
void AudioTransportSource::clearOutside(const AudioBlockRequest& request, const AudioBlockRequest& played) {
    AudioBuffer<float>& buffer = *request.buffer;
    const int before = played.startSample - request.startSample;
    const int after = request.startSample + request.numSamples - (played.startSample + played.numSamples);
    if (before > 0) buffer.clear(request.startSample, before);
    if (after > 0) buffer.clear(played.startSample + played.numSamples, after);
}

}  // namespace KYVideoEngine::Audio
