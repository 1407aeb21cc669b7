#pragma once

#include <atomic>
#include <cstdint>

#include "Render/Audio/PositionableAudioSource.h"

namespace KYVideoEngine::Audio {

class AudioReader;

// A reader as a positionable pull source, looping over its whole length on
// request. A looping block always comes out whole, wrapping as often as it
// needs; over a reader of no length a looping source plays silence.
class AudioReaderSource : public PositionableAudioSource {
public:
    AudioReaderSource(AudioReader* reader, bool ownsReader);
    ~AudioReaderSource() override;

    void beginPlayback(int /*samplesPerBlock*/, double /*sampleRate*/) override {}
    void endPlayback() override {}
    void fillBlock(const AudioBlockRequest& request) override;

    void seekToSample(int64_t sample) override { mNextPosition = sample; }
    int64_t readPosition() const override;
    int64_t totalSamples() const override;
    bool isLoopOn() const override { return mLooping.load(); }
    // The editing thread may switch it while the read-ahead thread reads.
    void setLoopOn(bool loop) override { mLooping.store(loop); }

    AudioReader* reader() const { return mReader; }

private:
    AudioReader* mReader;
    int64_t mNextPosition = 0;
    std::atomic<bool> mLooping{false};
    bool mOwnsReader;
};

}  // namespace KYVideoEngine::Audio
