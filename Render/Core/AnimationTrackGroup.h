#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Render/Core/AnimationTrack.h"

namespace KYVideoEngine::Core {

// A small stepped timeline: a named group of tracks that plays one pass, a
// number of passes, or endlessly, at a speed that may be negative, after a
// delay counted in steps. Each step hands every track the position within the
// current pass. Driven from one thread; it takes no locks.
class AnimationTrackGroup {
public:
    enum State : int32_t {
        kStateIdle = 0,
        kStatePlaying = 1,
        kStateFinished = 2,
    };

    explicit AnimationTrackGroup(std::string name);
    ~AnimationTrackGroup();
    AnimationTrackGroup(const AnimationTrackGroup&) = delete;
    AnimationTrackGroup& operator=(const AnimationTrackGroup&) = delete;

    static std::unique_ptr<AnimationTrackGroup> create(std::string name);

    // Takes ownership of the track and widens the span (and the duration,
    // unless setDuration fixed it). Refused (false, the caller keeps the
    // track) for null, a track already held, or while playing.
    bool addTrack(AnimationTrack* track);
    // Gives the track back to the caller, or deletes it when deleteTrack is
    // set. The span shrinks to the remaining tracks; the duration stays.
    // Refused for null, a track not held, or while playing.
    bool removeTrack(AnimationTrack* track, bool deleteTrack);
    const std::vector<std::unique_ptr<AnimationTrack>>& tracks() const { return mTracks; }

    // One step of dt time units (scaled by the speed).
    void update(float dt);
    void reset();
    void clearState() { mState = kStateIdle; }
    void pause() { mPaused = true; }
    void resume() { mPaused = false; }
    // Moves the time; the next step runs even while paused.
    void seek(uint32_t time);

    void setDuration(float duration);
    void setLoopCount(uint32_t loopCount);
    void setSpeed(float speed) { mSpeed = speed; }
    // Steps to wait before playing; loaded by the next reset().
    void setDelay(int32_t steps) { mDelay = static_cast<float>(steps); }

    int32_t state() const { return mState; }
    float currentTime() const { return mCurrentTime; }
    float duration() const { return mDuration; }
    float totalDuration() const { return mTotalDuration; }
    float spanStart() const { return mSpanStart; }
    float spanEnd() const { return mSpanEnd; }
    float loopCount() const { return static_cast<float>(mLoopCount); }
    bool isPaused() const { return mPaused; }
    std::string name() const { return mName; }
    void setName(std::string name) { mName = std::move(name); }

private:
    void updateTotalDuration();
    void recomputeSpan();
    void decideState();
    float localTime() const;

    bool mSeekPending = false;
    bool mDurationFixed = false;
    float mDuration = 0.0f;
    float mTotalDuration = 0.0f;
    float mSpanStart = 0.0f;
    float mSpanEnd = 0.0f;
    float mCurrentTime = 0.0f;
    float mDelayRemaining = 0.0f;
    uint32_t mLoopCount = 1;
    float mDelay = 0.0f;
    float mSpeed = 1.0f;
    bool mPaused = false;
    int32_t mState = kStateIdle;
    std::string mName;
    std::vector<std::unique_ptr<AnimationTrack>> mTracks;
};

}  // namespace KYVideoEngine::Core
