#pragma once

namespace KYVideoEngine::Audio {

struct AudioBlockRequest;

// A pull source of planar samples.
class AudioSource {
public:
    virtual ~AudioSource() = default;
    virtual void beginPlayback(int samplesPerBlock, double sampleRate) = 0;
    virtual void endPlayback() = 0;
    // Fills the request's sample range of every buffer channel.
    virtual void fillBlock(const AudioBlockRequest& request) = 0;
};

}  // namespace KYVideoEngine::Audio
