/*
 * Guesses which playback position will be asked for next from the recent positions, and classes
 * the movement by direction and pace. addSample stores each position with its difference from the
 * one before, and predict then tries steadyTest, paceTest and finally its previous answer. Modes 0
 * to 2 run forward and 3 to 5 backward. Both calls change the same sample queue and take no lock,
 * so callers must not overlap them.
 */
#include "Render/Edit/project/KYTimeSeekPredictor.h"

#include <cmath>
#include <limits>

#include "Render/Core/TimeFunctions.h"

namespace KYEdit {

namespace {

// Frame plus a signed step, held to the unsigned range.
uint64_t offsetFrame(uint64_t frame, int64_t step) {
    if (step < 0) {
        // Adding 1 before negating keeps the lowest int64 value from overflowing: -33 becomes 32,
        // then 33.
        const uint64_t back = static_cast<uint64_t>(-(step + 1)) + 1;
        return back > frame ? 0 : frame - back;
    }
    const uint64_t ahead = static_cast<uint64_t>(step);
    return ahead > std::numeric_limits<uint64_t>::max() - frame ? std::numeric_limits<uint64_t>::max()
                                                                : frame + ahead;
}

// The difference of two frames as a signed step, held to the int64 range.
int64_t frameDifference(uint64_t frame, uint64_t previous) {
    if (frame >= previous) {
        const uint64_t d = frame - previous;
        return d > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())
                   ? std::numeric_limits<int64_t>::max()
                   : static_cast<int64_t>(d);
    }
    const uint64_t d = previous - frame;
    return d > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())
               ? std::numeric_limits<int64_t>::min()
               : -static_cast<int64_t>(d);
}

// The integer part of a double as a frame, 0 for negative values and NaN.
uint64_t toFrame(double value) {
    if (!(value > 0.0)) return 0;
    // The literal rounds to 2^64 as a double, and casting a value that large to uint64_t would be
    // undefined.
    if (value >= 18446744073709551615.0) return std::numeric_limits<uint64_t>::max();
    return static_cast<uint64_t>(value);
}

}  // namespace

// The sample keeps a raw pointer to its predictor and reads settings through it, so it must not
// outlive or be moved away from that object.
KYTimeSeekPredictor::TimeSample::TimeSample(uint64_t frame, const KYTimeSeekPredictor* owner)
    : mFrame(frame), mTime(Clock::now()), mOwner(owner) {}

void KYTimeSeekPredictor::TimeSample::computeDelta(const TimeSample& previous) {
    mDelta = frameDifference(mFrame, previous.mFrame);
    mElapsed = std::chrono::duration_cast<std::chrono::microseconds>(mTime - previous.mTime).count();
    const double divisor = mOwner->mPerElapsedTime ? static_cast<double>(mElapsed) : 1.0;
    // The rate is the change of step, not the step itself: steps of 40 then 50 give 10, or 10
    // divided by the elapsed microseconds when mPerElapsedTime is set.
    mRate = (static_cast<double>(mDelta) - static_cast<double>(previous.mDelta)) / divisor;
}

void KYTimeSeekPredictor::TimeSample::predictStep(uint64_t* out) const {
    *out = offsetFrame(mFrame, mFirst ? mOwner->mFrameDuration : mDelta);
}

void KYTimeSeekPredictor::TimeSample::predictNext(uint64_t* out) const {
    if (mFirst) {
        predictStep(out);
        return;
    }
    // Repeats the last step and adds its change: at 100 with a step of 50 and a rate of 10, the
    // result is 160.
    const double next = static_cast<double>(offsetFrame(mFrame, mDelta));
    *out = toFrame(std::trunc(next) + mRate);
}

KYTimeSeekPredictor::KYTimeSeekPredictor(float fps, uint64_t frames, bool perElapsedTime)
    : mPerElapsedTime(perElapsedTime), mFps(fps), mFrames(frames), mUsable(fps > 0.0f && std::isfinite(fps)) {
    // Thousandths of a second per frame, rounded: 30 fps gives 33. Positions are compared against
    // this step.
    if (mUsable) mFrameDuration = static_cast<int64_t>(std::lround(1.0f / fps * 1000.0f));
}

int64_t KYTimeSeekPredictor::msToFrames(int64_t milliseconds, double fps) {
    return KYVideoEngine::Core::saturateToInt64(std::round(static_cast<double>(milliseconds) / 1000.0 * fps));
}

size_t KYTimeSeekPredictor::trim(uint64_t n) {
    while (mSamples.size() > n) mSamples.pop_front();
    return mSamples.size();
}

void KYTimeSeekPredictor::addSample(uint64_t frame) {
    if (!mUsable) return;
    // Trimming comes before the push, so at 30 fps up to 31 samples are held afterwards.
    trim(static_cast<uint64_t>(std::ceil(mFps)));
    TimeSample sample(frame, this);
    if (mSamples.empty()) {
        sample.mFirst = mLastMode == kModeNone;
    } else {
        sample.computeDelta(mSamples.back());
    }
    mSamples.push_back(sample);
    mDirty = true;
}

bool KYTimeSeekPredictor::steadyTest(int& mode, uint64_t& frame) const {
    bool forward = true;
    bool backward = true;
    int looked = 0;
    // The newest four measured steps must all equal one frame's duration in the same direction; a
    // single repeated position fails both.
    for (auto it = mSamples.rbegin(); it != mSamples.rend() && looked < 4; ++it) {
        if (it->mFirst) continue;
        ++looked;
        forward = forward && it->mDelta == mFrameDuration;
        backward = backward && it->mDelta == -mFrameDuration;
        if (!forward && !backward) break;
    }
    if (looked == 0 || (!forward && !backward)) return false;
    mode = forward ? 0 : 3;
    frame = offsetFrame(mSamples.back().mFrame, forward ? mFrameDuration : -mFrameDuration);
    return true;
}

bool KYTimeSeekPredictor::paceTest(int& mode, uint64_t& frame) const {
    // About half a second divides slow from fast: at 30 fps, 33 x 15 = 495.
    const int64_t threshold =
        KYVideoEngine::Core::saturateToInt64(static_cast<double>(mFrameDuration) * (mFps * 0.5));
    bool fs = true;
    bool fl = true;
    bool bs = true;
    bool bl = true;
    int looked = 0;
    for (auto it = mSamples.rbegin(); it != mSamples.rend(); ++it) {
        if (it->mFirst) continue;
        ++looked;
        const int64_t delta = it->mDelta;
        // A zero step changes no flag, so pauses do not break a run, and a queue of nothing but
        // pauses ends as mode 1.
        if (delta > 0) {
            fs = fs && delta <= threshold;
            fl = fl && delta > threshold;
            bs = bl = false;
        } else if (delta < 0) {
            bs = bs && delta >= -threshold;
            bl = bl && delta < -threshold;
            fs = fl = false;
        }
        if (!fs && !fl && !bs && !bl) break;
    }
    if (looked == 0 || (!fs && !fl && !bs && !bl)) return false;
    mode = fs ? 1 : fl ? 2 : bs ? 4 : 5;
    mSamples.back().predictNext(&frame);
    return true;
}

void KYTimeSeekPredictor::predict(int* mode, uint64_t* frame) {
    int predictedMode = kModeNone;
    uint64_t predictedFrame = 0;
    if (mDirty && !mSamples.empty()) {
        if (steadyTest(predictedMode, predictedFrame) || paceTest(predictedMode, predictedFrame)) {
            const bool forwardNow = predictedMode <= 2;
            const bool forwardBefore = mLastMode <= 2;
            // After a turn the old steps would contradict the new direction in paceTest, which
            // reads the whole queue. The prediction is already taken, so clearing loses nothing
            // here.
            if ((forwardNow && mLastMode >= 3) || (forwardBefore && predictedMode >= 3)) mSamples.clear();
        }
    }
    mDirty = false;
    // Without a new sample or a matching pattern the last answer is repeated; only before any
    // answer exists does the newest sample's own step serve, as mode 0.
    if (predictedMode == kModeNone) {
        if (mLastMode != kModeNone) {
            predictedMode = mLastMode;
            predictedFrame = mLastFrame;
        } else if (!mSamples.empty()) {
            predictedMode = 0;
            mSamples.back().predictStep(&predictedFrame);
        }
    }
    mLastMode = predictedMode;
    mLastFrame = predictedFrame;
    if (mode) *mode = predictedMode;
    if (frame) *frame = predictedFrame;
}

}  // namespace KYEdit
