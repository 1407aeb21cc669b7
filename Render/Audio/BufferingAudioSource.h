#pragma once

#include <atomic>
#include <cstdint>

#include "Render/Audio/AudioBuffer.h"
#include "Render/Audio/CriticalSection.h"
#include "Render/Audio/PositionableAudioSource.h"
#include "Render/Audio/TimeSliceClient.h"
#include "Render/Audio/WaitEvent.h"

namespace KYVideoEngine::Audio {

class TimeSliceThread;

// Keeps a ring of samples read ahead of the play position, filled in chunks
// on a time-slice thread, so that the thread pulling blocks only copies. A
// block whose samples are not there yet waits for them a little (100 ms at
// most) and otherwise plays silence. Source position p lives at ring index
// p modulo the ring size. The source is not owned.
class BufferingAudioSource : public PositionableAudioSource, public TimeSliceClient {
public:
    static constexpr int kMinimumSize = 1024;
    static constexpr int kChunk = 2048;
    static constexpr int kBlockWaitMs = 100;
    // The longest a preparation waits for its first fill before it goes on
    // (with a warning) and plays silence until the data comes.
    static constexpr int kPrefillLimitMs = 2000;

    BufferingAudioSource(PositionableAudioSource* source, TimeSliceThread* thread, int readAheadSamples,
                         int numberOfChannels, bool prefillBuffer);
    ~BufferingAudioSource() override;

    void beginPlayback(int samplesPerBlock, double sampleRate) override;
    void endPlayback() override;
    void fillBlock(const AudioBlockRequest& request) override;

    void seekToSample(int64_t sample) override;
    int64_t readPosition() const override;
    int64_t totalSamples() const override;
    bool isLoopOn() const override;

    int runTimeSlice() override;

    // The ring's sample count (0 while unprepared).
    int ringSize() const { return mRing.numSamples(); }
    int readAheadSamples() const { return mReadAheadSamples; }
    // Waits until the ring covers the request, at most timeoutMs; true when it
    // does (or no waiting can help).
    bool waitForBlock(const AudioBlockRequest& request, int timeoutMs);
    // The buffered source range [start, end).
    int64_t validStart() const { return mValidStart.load(); }
    int64_t validEnd() const { return mValidEnd.load(); }

private:
    bool readNextChunk();
    void readIntoRing(int64_t start, int length, int index);

    PositionableAudioSource* mSource;
    TimeSliceThread* mThread;
    const int mReadAheadSamples;
    const int mNumberOfChannels;
    // The fill thread writes the ring's samples (and its silence mark) outside
    // the lock; the pulling thread copies the samples of the valid range out
    // under the lock and never reads the mark.
    AudioBuffer<float> mRing;
    mutable CriticalSection mLock;
    WaitEvent mReadyEvent;
    std::atomic<int64_t> mValidStart{0};
    std::atomic<int64_t> mValidEnd{0};
    std::atomic<int64_t> mNextPosition{0};
    double mSampleRate = 0.0;
    bool mSourceWasLooping = false;
    bool mPrepared = false;
    const bool mPrefillBuffer;
};

}  // namespace KYVideoEngine::Audio
