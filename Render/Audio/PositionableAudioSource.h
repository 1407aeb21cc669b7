#pragma once

#include <cstdint>

#include "Render/Audio/AudioSource.h"

namespace KYVideoEngine::Audio {

// A pull source with a read position and a length, which may loop.
class PositionableAudioSource : public AudioSource {
public:
    virtual void seekToSample(int64_t sample) = 0;
    virtual int64_t readPosition() const = 0;
    virtual int64_t totalSamples() const = 0;
    virtual bool isLoopOn() const = 0;
    virtual void setLoopOn(bool /*loop*/) {}
};

}  // namespace KYVideoEngine::Audio
