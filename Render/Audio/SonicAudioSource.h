#pragma once

#include <vector>

#include "Render/Audio/AudioBuffer.h"
#include "Render/Audio/AudioSource.h"
#include "Render/Audio/CriticalSection.h"

struct sonicStreamStruct;

namespace KYVideoEngine::Audio {

// Changes playback speed without changing pitch, and pitch without changing
// speed, through a sonic stream (mono or stereo). At speed 1 and pitch 1,
// once the stream has nothing left to give, the input passes untouched.
class SonicAudioSource : public AudioSource {
public:
    static constexpr int kInputBlock = 1024;
    // Input blocks one output block may take beyond its own length: room
    // for speeds up to 64.
    static constexpr int kMaxPullsPerBlock = 64;

    SonicAudioSource(AudioSource* input, bool ownsInput, int channels);
    ~SonicAudioSource() override;

    void beginPlayback(int samplesPerBlock, double sampleRate) override;
    // Destroys the stream.
    void endPlayback() override;
    // Before beginPlayback it plays silence.
    void fillBlock(const AudioBlockRequest& request) override;

    // Values that are not positive are ignored. A change is kept and applied
    // on the mixing side, at the start of the next block (or to the stream
    // that preparation makes): the stream is only ever driven under the lock
    // the block holds, and it starts its rate change afresh, which a change
    // of pitch in the middle of a running stream needs.
    void setSpeed(float speed);
    void setPitch(float pitch);
    float speed();
    float pitch();
    // Lets the stream give out what it holds and drops it, so that nothing
    // from before a seek comes out after it.
    void flush();
    bool isPrepared();

private:
    void pullInput();
    void readOutput(const AudioBlockRequest& request, int channels);
    bool passesThrough() const;
    // Hands a pending speed or pitch change to the stream. Under mLock.
    void applyPendingRates();

    const bool mOwnsInput;
    AudioSource* mInput;
    const int mNumChannels;
    float mSpeed = 1.0f;
    float mPitch = 1.0f;
    // A speed or pitch set since the stream last took them.
    bool mRatesPending = false;
    AudioBuffer<float> mBuffer;
    // Interleaved frames on their way into and out of the stream.
    std::vector<float> mInterleaved;
    CriticalSection mLock;
    bool mPrepared = false;
    sonicStreamStruct* mStream = nullptr;
};

}  // namespace KYVideoEngine::Audio
