#pragma once

#include <cstdint>
#include <string>

namespace KYVideoEngine::Core {

// One animated thing driven by an AnimationTrackGroup. Users derive from it,
// give it its start time and duration within the group's pass, and receive
// the pass's local time in apply(). The group owns the track once added.
class AnimationTrack {
public:
    AnimationTrack(int64_t target, std::string name);
    virtual ~AnimationTrack();
    AnimationTrack(const AnimationTrack&) = delete;
    AnimationTrack& operator=(const AnimationTrack&) = delete;

    // Called with the local time within the current pass of the group.
    virtual void apply(float time) = 0;

    // Whatever the concrete track animates; the group never reads it.
    int64_t target() const { return mTarget; }
    const std::string& name() const { return mName; }

    float duration() const { return mDuration; }
    float startTime() const { return mStartTime; }
    // The group reads both when the track is added or another is removed;
    // change them before adding the track.
    void setDuration(float duration) { mDuration = duration; }
    void setStartTime(float startTime) { mStartTime = startTime; }

private:
    int64_t mTarget;
    std::string mName;
    float mDuration = 0.0f;
    float mStartTime = 0.0f;
};

}  // namespace KYVideoEngine::Core
