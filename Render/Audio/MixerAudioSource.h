#pragma once

#include <string>
#include <vector>

#include "Render/Audio/AudioBuffer.h"
#include "Render/Audio/AudioSource.h"
#include "Render/Audio/CriticalSection.h"

namespace KYVideoEngine::Audio {

// Sums any number of sources into one block: a plain sum, no normalising and
// no clipping. It owns its inputs. An input added to a prepared mixer is
// prepared before its first block.
class MixerAudioSource : public AudioSource {
public:
    MixerAudioSource();
    ~MixerAudioSource() override;
    MixerAudioSource(const MixerAudioSource&) = delete;
    MixerAudioSource& operator=(const MixerAudioSource&) = delete;

    // Takes ownership; null is ignored.
    void addInput(AudioSource* source);
    // Releases the source and, when it was an input, deletes it.
    void removeInput(AudioSource* source);
    // Releases and deletes every input.
    void clearInputs();
    int inputCount();

    void beginPlayback(int samplesPerBlock, double sampleRate) override;
    void endPlayback() override;
    void fillBlock(const AudioBlockRequest& request) override;

    bool hasName(const std::string& name) const;

private:
    std::vector<AudioSource*> mInputs;
    std::vector<std::string> mNames;
    CriticalSection mLock;
    AudioBuffer<float> mScratchBuffer;
    double mCurrentSampleRate = 0.0;
    int mExpectedSize = 0;
};

}  // namespace KYVideoEngine::Audio
