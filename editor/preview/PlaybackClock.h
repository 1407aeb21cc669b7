#pragma once

#include <chrono>
#include <cstdint>

namespace KYZUVideoEngine::Cutbench {

class SoundClock;

// Where playback stands, in frames of the project (not whole ones): from
// the frame it started at, by as much as the preview's sound has been heard
// since, while the sound plays; by the steady clock while it does not (no
// sound started, or a preview the sound does not follow).
//
// The sound heard after a start belongs to it once what the output was
// given before has played: a start while the sound runs waits for that
// (the mix goes to the new frame, what the output already holds is the old
// one's), a start before the sound's output opens counts from its first
// byte. The render thread's, under the render mutex.
class PlaybackClock {
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    // The sound that playback follows; null: the steady clock alone. Not
    // owned.
    void setSound(const SoundClock* sound) { mSound = sound; }
    // Playback starts at the frame, at the rate given.
    void start(int frame, double fps, TimePoint now);
    double position(TimePoint now);
    int startFrame() const { return mFrame; }

private:
    double steadyPosition(TimePoint now) const;

    const SoundClock* mSound = nullptr;
    int mFrame = 0;
    double mFps = 25;
    TimePoint mStarted{};
    // The sound output the start counts in, and how much of it was given
    // before the start.
    uint64_t mOutput = 0;
    double mSoundBefore = 0;
};

}  // namespace KYZUVideoEngine::Cutbench
