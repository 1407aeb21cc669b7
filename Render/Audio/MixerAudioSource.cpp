/*
 * Sums its inputs into one block. The first input fills the request's buffer directly; each
 * further one fills mScratchBuffer, which is then added on top. The mixer owns its inputs and
 * deletes them on removal or destruction, and mLock guards the list, the scratch buffer and the
 * playback settings.
 */
#include "Render/Audio/MixerAudioSource.h"

#include <algorithm>

#include "Render/Audio/AudioBlockRequest.h"

namespace KYVideoEngine::Audio {

MixerAudioSource::MixerAudioSource() = default;

MixerAudioSource::~MixerAudioSource() {
    clearInputs();
}

void MixerAudioSource::addInput(AudioSource* source) {
    if (!source) return;
    double rate = 0.0;
    int size = 0;
    {
        // The settings are copied so that the lock can be dropped before beginPlayback; a rate of
        // 0 leaves starting the source to the mixer's own beginPlayback.
        LockGuard guard(mLock);
        rate = mCurrentSampleRate;
        size = mExpectedSize;
    }
    // Outside the lock: a read-ahead's first fill must not hold up mixing.
    if (rate > 0.0) source->beginPlayback(size, rate);
    LockGuard guard(mLock);
    mInputs.push_back(source);
}

void MixerAudioSource::removeInput(AudioSource* source) {
    if (!source) return;
    bool wasInput = false;
    {
        // Erased under the lock, so that mixing can no longer reach the source when it is ended
        // and deleted below.
        LockGuard guard(mLock);
        const auto it = std::find(mInputs.begin(), mInputs.end(), source);
        if (it != mInputs.end()) {
            mInputs.erase(it);
            wasInput = true;
        }
    }
    source->endPlayback();
    if (wasInput) delete source;
}

void MixerAudioSource::clearInputs() {
    std::vector<AudioSource*> inputs;
    {
        LockGuard guard(mLock);
        // Taking the whole list leaves the mixer empty at once, and the inputs can be ended and
        // deleted without holding up mixing.
        inputs.swap(mInputs);
    }
    for (AudioSource* input : inputs) {
        input->endPlayback();
        delete input;
    }
}

int MixerAudioSource::inputCount() {
    LockGuard guard(mLock);
    return static_cast<int>(mInputs.size());
}

void MixerAudioSource::beginPlayback(int samplesPerBlock, double sampleRate) {
    LockGuard guard(mLock);
    mScratchBuffer.setSize(2, samplesPerBlock);
    mCurrentSampleRate = sampleRate;
    mExpectedSize = samplesPerBlock;
    for (AudioSource* input : mInputs) input->beginPlayback(samplesPerBlock, sampleRate);
}

void MixerAudioSource::endPlayback() {
    LockGuard guard(mLock);
    for (AudioSource* input : mInputs) input->endPlayback();
    mScratchBuffer.setSize(2, 0);
    mCurrentSampleRate = 0.0;
    mExpectedSize = 0;
}

void MixerAudioSource::fillBlock(const AudioBlockRequest& request) {
    if (!request.buffer) return;
    LockGuard guard(mLock);
    if (mInputs.empty()) {
        request.clearActiveBufferRegion();
        return;
    }
    mInputs.front()->fillBlock(request);
    if (mInputs.size() < 2) return;
    AudioBuffer<float>& out = *request.buffer;
    mScratchBuffer.setSize(std::max(1, out.numChannels()), out.numSamples());
    // The scratch buffer is filled from sample 0 whatever the request's start: with startSample
    // 128 and 256 samples, its 0 to 255 are added to 128 to 383 of the output.
    const AudioBlockRequest scratch(&mScratchBuffer, 0, request.numSamples);
    for (size_t i = 1; i < mInputs.size(); ++i) {
        mInputs[i]->fillBlock(scratch);
        for (int c = 0; c < out.numChannels(); ++c)
            out.addFrom(c, request.startSample, mScratchBuffer, c, 0, request.numSamples);
    }
}

bool MixerAudioSource::hasName(const std::string& name) const {
    return std::find(mNames.begin(), mNames.end(), name) != mNames.end();
}

}  // namespace KYVideoEngine::Audio
