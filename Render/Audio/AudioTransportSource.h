#pragma once

#include <atomic>
#include <cstdint>

#include "Render/Audio/CriticalSection.h"
#include "Render/Audio/PositionableAudioSource.h"

namespace KYVideoEngine::Audio {

class BufferingAudioSource;
class ResamplingAudioSource;
class SonicAudioSource;
class TimeSliceThread;

// Plays one positionable source at the output rate: it owns the chain of
// read-ahead, rate conversion and speed/pitch stage behind the source,
// starts, stops and seeks it, and spreads every gain change linearly over
// the next block. stop silences the next block at once.
class AudioTransportSource : public PositionableAudioSource {
public:
    AudioTransportSource();
    ~AudioTransportSource() override;
    AudioTransportSource(const AudioTransportSource&) = delete;
    AudioTransportSource& operator=(const AudioTransportSource&) = delete;

    // Builds the chain over newSource (not owned): a read-ahead of
    // readAheadSize samples on thread when above 0, a rate conversion from
    // sourceRateToCorrectFor when above 0, and the speed stage. Null
    // disconnects. Setting the current source again rebuilds the chain.
    void setSource(PositionableAudioSource* newSource, int readAheadSize = 0,
                   TimeSliceThread* thread = nullptr, double sourceRateToCorrectFor = 0.0,
                   int maxNumChannels = 2);

    void beginPlayback(int samplesPerBlock, double sampleRate) override;
    void endPlayback() override;
    void fillBlock(const AudioBlockRequest& request) override;

    // In output-rate samples of the stream before the speed change.
    void seekToSample(int64_t sample) override;
    int64_t readPosition() const override;
    int64_t totalSamples() const override;
    bool isLoopOn() const override;

    // Playback seconds: the source moves on seconds x speed of its own time.
    void setPosition(double seconds);
    // Seconds of the source's own time, whatever the speed: where the next
    // read starts (a seek), and how far the chain has read it.
    void setSourcePosition(double seconds);
    double sourcePosition() const;
    double currentPosition() const;
    double lengthInSeconds() const;

    void start();
    void stop();
    bool isPlaying() const { return mPlaying.load(); }
    // Reached at the end of the next block.
    void setGain(float gain) { mGain.store(gain); }
    float gain() const { return mGain.load(); }
    void setSpeed(float speed);
    void setPitch(float pitch);
    float speed() const { return mSpeed.load(); }
    float pitch() const { return mPitch.load(); }
    // The part of each block that plays, samples first to end of the
    // request (end below 0: to the request's end); the rest of the block
    // is silent and the stream moves on by the samples played only. A
    // track's first and last blocks play from and to its edge, to the
    // sample.
    void setBlockWindow(int first, int end);
    // The input ran out (a seek clears it).
    bool reachedEnd() const { return mInputAtEnd.load(); }

    // A byte of the owner's; playback does not read it.
    void setMark(uint8_t mark) { mMark.store(mark); }
    uint8_t mark() const { return mMark.load(); }

    // The chain's parts, for the owner's inspection.
    ResamplingAudioSource* resampler() const { return mRateSource; }
    BufferingAudioSource* bufferingSource() const { return mBufferingSource; }
    SonicAudioSource* sonicSource() const { return mSonicSource; }

private:
    // The part of the request that the window plays.
    AudioBlockRequest windowOf(const AudioBlockRequest& request) const;
    // Silence in the request around the part played.
    static void clearOutside(const AudioBlockRequest& request, const AudioBlockRequest& played);

    PositionableAudioSource* mSource = nullptr;
    ResamplingAudioSource* mRateSource = nullptr;
    BufferingAudioSource* mBufferingSource = nullptr;
    PositionableAudioSource* mSeekableSource = nullptr;
    AudioSource* mOutputSource = nullptr;
    SonicAudioSource* mSonicSource = nullptr;
    mutable CriticalSection mLock;
    std::atomic<float> mGain{1.0f};
    float mPreviousGain = 1.0f;
    std::atomic<bool> mPlaying{false};
    std::atomic<bool> mStopped{true};
    double mSampleRate = 44100.0;
    double mInputRate = 0.0;
    int mBlockSize = 128;
    int mReadAheadSize = 0;
    bool mPrepared = false;
    std::atomic<bool> mInputAtEnd{false};
    std::atomic<float> mSpeed{1.0f};
    std::atomic<float> mPitch{1.0f};
    std::atomic<uint8_t> mMark{0};
    int mWindowFirst = 0;
    int mWindowEnd = -1;
};

}  // namespace KYVideoEngine::Audio
