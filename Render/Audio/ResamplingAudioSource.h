#pragma once

#include <vector>

#include "Render/Audio/AudioBuffer.h"
#include "Render/Audio/AudioSource.h"
#include "Render/Audio/CriticalSection.h"
#include "Render/Audio/SpinLock.h"

namespace KYVideoEngine::Audio {

// Converts its input's sample rate by linear interpolation: ratio input
// samples are consumed per output sample. Against aliasing a second-order
// low-pass filters the input before down-sampling, against imaging the
// output after up-sampling. A ratio of 1 passes the input exactly.
class ResamplingAudioSource : public AudioSource {
public:
    struct FilterState {
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    };

    ResamplingAudioSource(AudioSource* input, bool ownsInput, int numChannels);
    ~ResamplingAudioSource() override;

    // Ignored unless positive; takes effect (with a new filter) at the next
    // block. Any thread.
    void setRatio(double ratio);
    double ratio();
    // Drops the buffered input and the filter's memory (after a seek).
    void clearHistory();

    void beginPlayback(int samplesPerBlock, double sampleRate) override;
    void endPlayback() override;
    // Before beginPlayback it plays silence.
    void fillBlock(const AudioBlockRequest& request) override;

    // The filter's b0, b1, b2, 1, a1, a2.
    const double* coefficients() const { return mCoefficients; }
    // The second-order Butterworth low-pass with its cut-off at the given
    // share of the sampling rate's half (mirrored for ratios above 1).
    void createLowPass(double frequencyRatio);
    int ringSize() const { return mBuffer.numSamples(); }

private:
    // Where an output sample lies: between ring samples index and next.
    struct Position {
        int index;
        int next;
        float alpha;
    };

    void applyFilter(float* samples, int count, FilterState& state) const;
    void passThrough(const AudioBlockRequest& request);
    // Keeps the filter's memory on the signal without filtering it.
    void followSignal(int n, int channels);
    void setCoefficients(double c1, double c2, double c3, double c4, double c5, double c6);

    const bool mOwnsInput;
    AudioSource* mInput;
    double mRatio = 1.0;
    double mPreviousRatio = 1.0;
    AudioBuffer<float> mBuffer;
    int mRingIndex = 0;
    int mBufferedSamples = 0;
    double mFraction = 0.0;
    double mCoefficients[6] = {};
    SpinLock mRatioGuard;
    CriticalSection mBlockLock;
    const int mNumChannels;
    std::vector<float*> mDestBuffers;
    std::vector<FilterState> mFilterStates;
    std::vector<Position> mPositions;
    bool mPrepared = false;
};

}  // namespace KYVideoEngine::Audio
