/*
 * Pulls input into a ring buffer and interpolates between neighbouring ring samples to make each
 * output block. The ring index, the count of buffered samples and the fraction together hold the
 * read position between blocks, so they must change together. The block lock covers that state;
 * the ratio has its own spin lock, so setting it does not wait for a block being filled.
 * beginPlayback has to come before fillBlock, since it sizes the ring and the per-channel arrays.
 */
#include "Render/Audio/ResamplingAudioSource.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <numbers>

#include "Render/Audio/AudioBlockRequest.h"

namespace KYVideoEngine::Audio {

ResamplingAudioSource::ResamplingAudioSource(AudioSource* input, bool ownsInput, int numChannels)
    : mOwnsInput(ownsInput), mInput(input), mNumChannels(std::max(1, numChannels)) {
    createLowPass(1.0);
}

ResamplingAudioSource::~ResamplingAudioSource() {
    if (mOwnsInput) delete mInput;
}

void ResamplingAudioSource::setRatio(double ratio) {
    // Written as a negated test so that NaN is rejected too.
    if (!(ratio > 0.0)) return;
    std::lock_guard<SpinLock> guard(mRatioGuard);
    mRatio = ratio;
}

double ResamplingAudioSource::ratio() {
    std::lock_guard<SpinLock> guard(mRatioGuard);
    return mRatio;
}

// beginPlayback calls this with mBlockLock already held, so that lock has to be recursive. The
// input's own position is left alone.
void ResamplingAudioSource::clearHistory() {
    LockGuard guard(mBlockLock);
    mBuffer.clear();
    mRingIndex = 0;
    mBufferedSamples = 0;
    mFraction = 0.0;
    for (FilterState& state : mFilterStates) state = FilterState();
}

void ResamplingAudioSource::beginPlayback(int samplesPerBlock, double sampleRate) {
    double ratio = 1.0;
    {
        std::lock_guard<SpinLock> guard(mRatioGuard);
        ratio = mRatio;
    }
    // The input runs at its own rate: for 512 samples at 48000 and a ratio of 2, it is prepared
    // for 1024 samples at 96000.
    const int scaled = static_cast<int>(samplesPerBlock * ratio);
    if (mInput) mInput->beginPlayback(scaled, sampleRate * ratio);
    LockGuard guard(mBlockLock);
    mBuffer.setSize(mNumChannels, scaled + 32);
    mDestBuffers.assign(static_cast<size_t>(mNumChannels), nullptr);
    mFilterStates.assign(static_cast<size_t>(mNumChannels), FilterState());
    createLowPass(ratio);
    mPreviousRatio = ratio;
    clearHistory();
    mPrepared = true;
}

void ResamplingAudioSource::endPlayback() {
    if (mInput) mInput->endPlayback();
    LockGuard guard(mBlockLock);
    mBuffer.setSize(mNumChannels, 0);
    mPrepared = false;
}

// Ratios 2 and 0.5 both give a proportional rate of 0.25, hence n = 1 and c1 of about 0.293. At
// ratio 1 the rate is 0.5 and n is almost 0, so feed-forward and feedback terms match (1, 2, 1)
// and the signal passes practically unchanged. The floor of 0.001 keeps the tangent away from
// zero.
void ResamplingAudioSource::createLowPass(double frequencyRatio) {
    const double proportionalRate = frequencyRatio > 1.0 ? 0.5 / frequencyRatio : 0.5 * frequencyRatio;
    const double n = 1.0 / std::tan(std::numbers::pi * std::max(0.001, proportionalRate));
    const double nSquared = n * n;
    const double c1 = 1.0 / (1.0 + std::numbers::sqrt2 * n + nSquared);
    setCoefficients(c1, c1 * 2.0, c1, 1.0, c1 * 2.0 * (1.0 - nSquared),
                    c1 * (1.0 - std::numbers::sqrt2 * n + nSquared));
}

// Normalises by c4, the weight of the current output. Slot 3 keeps c4 itself, and applyFilter does
// not read it.
void ResamplingAudioSource::setCoefficients(double c1, double c2, double c3, double c4, double c5,
                                            double c6) {
    const double a = 1.0 / c4;
    mCoefficients[0] = c1 * a;
    mCoefficients[1] = c2 * a;
    mCoefficients[2] = c3 * a;
    mCoefficients[3] = c4;
    mCoefficients[4] = c5 * a;
    mCoefficients[5] = c6 * a;
}

// Computes in double and rounds only the stored sample, so rounding does not feed back through y1
// and y2. The state is written back at the end, which lets the next piece continue without a seam.
void ResamplingAudioSource::applyFilter(float* samples, int count, FilterState& state) const {
    const double b0 = mCoefficients[0], b1 = mCoefficients[1], b2 = mCoefficients[2];
    const double a1 = mCoefficients[4], a2 = mCoefficients[5];
    double x1 = state.x1, x2 = state.x2, y1 = state.y1, y2 = state.y2;
    for (int i = 0; i < count; ++i) {
        const double in = samples[i];
        const double out = b0 * in + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = in;
        y2 = y1;
        y1 = out;
        samples[i] = static_cast<float>(out);
    }
    state = FilterState{x1, x2, y1, y2};
}

void ResamplingAudioSource::fillBlock(const AudioBlockRequest& request) {
    if (!request.buffer || request.numSamples <= 0) return;
    LockGuard guard(mBlockLock);
    if (!mPrepared || !mInput) {
        request.clearActiveBufferRegion();
        return;
    }
    const int n = request.numSamples;
    double localRatio = 1.0;
    {
        std::lock_guard<SpinLock> ratioGuard(mRatioGuard);
        localRatio = mRatio;
    }
    if (mPreviousRatio != localRatio) {
        createLowPass(localRatio);
        mPreviousRatio = localRatio;
    }
    // The fraction must be exactly zero: with one pending, output still falls between two input
    // samples and needs interpolation even at ratio 1.
    if (localRatio == 1.0 && mFraction == 0.0 && request.buffer->numChannels() <= mNumChannels) {
        passThrough(request);
        return;
    }
    // The cast truncates, the carried fraction can push consumption one sample further, and
    // interpolation also reads the sample after the current one. 512 samples at ratio 1.5
    // therefore ask for 768 + 3 = 771.
    const int samplesNeeded = static_cast<int>(n * localRatio) + 3;
    int ringSize = mBuffer.numSamples();
    if (ringSize < samplesNeeded + 8) {
        mRingIndex %= std::max(1, ringSize);
        mBuffer.setSize(mNumChannels, samplesNeeded + 32, true, true, false);
        ringSize = mBuffer.numSamples();
    }
    mRingIndex %= ringSize;

    int endOfBufferPos = mRingIndex + mBufferedSamples;
    const int channelsToProcess = std::min(mNumChannels, request.buffer->numChannels());
    while (mBufferedSamples < samplesNeeded) {
        endOfBufferPos %= ringSize;
        // A piece stops at the ring's end because the input writes one contiguous region. With a
        // ring of 1056, a write position of 1000 and 100 samples missing, the pieces are 56 and
        // then 44.
        const int pieceLength = std::min(samplesNeeded - mBufferedSamples, ringSize - endOfBufferPos);
        mInput->fillBlock(AudioBlockRequest(&mBuffer, endOfBufferPos, pieceLength));
        // Filtering each piece as it arrives means a ring sample is filtered once, although
        // samples left over are read again by the next block.
        if (localRatio > 1.0001) {
            for (int c = channelsToProcess - 1; c >= 0; --c)
                applyFilter(mBuffer.channelPointer(c) + endOfBufferPos, pieceLength, mFilterStates[c]);
        }
        mBufferedSamples += pieceLength;
        endOfBufferPos += pieceLength;
    }

    // Where each output sample falls between two ring samples, once for all
    // channels.
    mPositions.resize(static_cast<size_t>(n));
    // Walks the read position forward. At ratio 1.5 from fraction 0, the first output sits on
    // sample 0 and the second halfway between samples 1 and 2; after these two outputs, three
    // inputs are consumed and the fraction is 0 again.
    int index = mRingIndex;
    int consumed = 0;
    double fraction = mFraction;
    for (int i = 0; i < n; ++i) {
        const int next = index + 1 == ringSize ? 0 : index + 1;
        mPositions[i] = Position{index, next, static_cast<float>(fraction)};
        fraction += localRatio;
        while (fraction >= 1.0) {
            index = index + 1 == ringSize ? 0 : index + 1;
            ++consumed;
            fraction -= 1.0;
        }
    }
    mRingIndex = index;
    mBufferedSamples -= consumed;
    mFraction = fraction;
    // The ring may read as silent: its samples are read as they are.
    for (int c = 0; c < channelsToProcess; ++c) {
        float* dest = mDestBuffers[c] = request.buffer->writePointer(c, request.startSample);
        const float* src = mBuffer.channelPointer(c);
        for (int i = 0; i < n; ++i) {
            const Position& p = mPositions[i];
            dest[i] = src[p.index] + p.alpha * (src[p.next] - src[p.index]);
        }
    }

    // Above 1.0001 the filter has already run on the input, so only the output of up-sampling is
    // filtered here. Both sides share mFilterStates.
    if (localRatio < 0.9999) {
        for (int c = channelsToProcess - 1; c >= 0; --c) applyFilter(mDestBuffers[c], n, mFilterStates[c]);
    } else if (localRatio <= 1.0001) {
        followSignal(n, channelsToProcess);
    }
}

// Sets the input and output memory to the same last two samples, as if the filter had passed them
// unchanged. When the ratio later moves away from 1, filtering then starts from the current signal
// level and not from stale values.
void ResamplingAudioSource::followSignal(int n, int channels) {
    if (n <= 0) return;
    // No real rate change: the filter only follows the signal.
    for (int c = 0; c < channels; ++c) {
        const float* out = mDestBuffers[c];
        FilterState& state = mFilterStates[c];
        const double last = out[n - 1];
        if (n > 1) {
            state.x2 = state.y2 = out[n - 2];
        } else {
            state.y2 = state.y1;
            state.x2 = state.x1;
        }
        state.x1 = state.y1 = last;
    }
}

// fillBlock comes here only when the request has no more channels than mNumChannels, which keeps
// the indexing of mDestBuffers and the ring in range.
void ResamplingAudioSource::passThrough(const AudioBlockRequest& request) {
    // At exactly 1 with no fraction pending every output sample is the next
    // input sample: first what the ring still holds, then the input itself.
    const int n = request.numSamples;
    const int ringSize = std::max(1, mBuffer.numSamples());
    mRingIndex %= ringSize;
    const int fromRing = std::min(mBufferedSamples, n);
    const int channels = request.buffer->numChannels();
    // Held samples may wrap: with a ring of 1056, an index of 1050 and 10 samples to take, 6 come
    // from the end and 4 from the start.
    const int firstPart = std::min(fromRing, ringSize - mRingIndex);
    for (int c = 0; c < channels; ++c) {
        float* dest = mDestBuffers[c] = request.buffer->writePointer(c, request.startSample);
        const float* src = mBuffer.channelPointer(c);
        std::copy_n(src + mRingIndex, firstPart, dest);
        std::copy_n(src, fromRing - firstPart, dest + firstPart);
    }
    mRingIndex = (mRingIndex + fromRing) % ringSize;
    mBufferedSamples -= fromRing;
    if (n > fromRing)
        mInput->fillBlock(AudioBlockRequest(request.buffer, request.startSample + fromRing, n - fromRing));
    followSignal(n, channels);
}

}  // namespace KYVideoEngine::Audio
