/*
 * Turns elapsed seconds into a fractional frame position: a start records the frame, the rate and
 * how much sound came before it, and each query adds what has played or passed since.
 */
#include "editor/preview/PlaybackClock.h"

#include <algorithm>

#include "editor/model/SoundClock.h"

namespace KYZUVideoEngine::Cutbench {

void PlaybackClock::start(int frame, double fps, TimePoint now) {
    mFrame = frame;
    // A rate that is not positive keeps the previous one, at first 25.
    mFps = fps > 0 ? fps : mFps;
    mStarted = now;
    mOutput = 0;
    mSoundBefore = 0;
    if (!mSound) return;
    const SoundClock::Reading sound = mSound->read(now);
    mOutput = sound.output;
    if (sound.running) mSoundBefore = sound.written;
}

double PlaybackClock::position(TimePoint now) {
    if (!mSound) return steadyPosition(now);
    const SoundClock::Reading sound = mSound->read(now);
    if (!sound.running) return steadyPosition(now);
    // An output opened since the start plays from the start's frame.
    if (sound.output != mOutput) {
        mOutput = sound.output;
        mSoundBefore = 0;
    }
    // Started at frame 100 and 25 fps with 2.0 s given before: 1.5 s played stays at 100, 3.0 s
    // gives 125.
    return mFrame + std::max(0.0, sound.played - mSoundBefore) * mFps;
}

double PlaybackClock::steadyPosition(TimePoint now) const {
    return mFrame + std::max(0.0, std::chrono::duration<double>(now - mStarted).count()) * mFps;
}

}  // namespace KYZUVideoEngine::Cutbench
