#pragma once

#include <rapidjson/document.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Render/text/animation/TextAnimator.h"

namespace KYVideoEngine::Core {

// A text-animation preset in memory: its animators, and the mapping of the
// caller's time onto the preset's frames (start time, active window, speed,
// looping over the preset's duration).
//
// Copies share the source's animators, so updating either changes what the
// other reads. The animators live as long as any group that holds them, in
// whatever order the groups go.
class TextAnimatorGroup {
public:
    // Reads a preset file; a path that is not a readable regular file, or a
    // document that does not parse, leaves a group that is not valid.
    explicit TextAnimatorGroup(const std::string& presetPath);
    explicit TextAnimatorGroup(const rapidjson::Value& preset);
    // Shares the animators and copies the timing; the copy starts inactive.
    TextAnimatorGroup(const TextAnimatorGroup& source);
    TextAnimatorGroup& operator=(const TextAnimatorGroup&) = delete;
    virtual ~TextAnimatorGroup();

    // Reads a preset object and appends its animators. False when the value
    // is not an object or has no non-empty "animator" array; the scalar
    // fields read before that stay set.
    virtual bool load(const rapidjson::Value& preset);

    bool isValid() const { return mValid; }
    bool isActive() const { return mActive; }
    std::string description() const { return mDescription; }
    // The font size the preset's offsets were made for; 0 when not given.
    int32_t textSize() const { return mTextSize; }
    int64_t durationFrames() const { return mDuration; }
    float fps() const { return static_cast<float>(mFps); }
    // The animators stay the group's.
    std::vector<TextAnimator*> animators() const;

    void setLoop(bool loop) { mLoop = loop; }
    void setStartTime(double seconds) { mStartTime = seconds; }
    void setActiveDuration(double seconds) { mActiveDuration = seconds; }
    void setSpeed(float speed) { mSpeed = speed; }
    bool loop() const { return mLoop; }
    double startTime() const { return mStartTime; }
    double activeDuration() const { return mActiveDuration; }
    float speed() const { return mSpeed; }
    // Start 0, active duration 0, speed 1; the loop flag stays.
    void resetTiming();

    // start <= t < start + active duration, with at least one animator.
    bool isActiveAt(double seconds) const;
    // Inside the window: maps the time to a fractional preset frame and
    // updates every animator with it; outside: the group goes inactive and
    // the animators keep their values.
    void update(double seconds);
    // Updates every animator with the frame as it is; the group goes active.
    void update(int64_t frame);
    // False while inactive; otherwise whether any animator is dirty.
    bool isDirty() const;
    // The kinds of animation that at least one animator holds, OR-ed.
    unsigned animatedTypes() const;

protected:
    bool mValid = false;
    bool mActive = false;
    std::string mDescription;
    int32_t mTextSize = 0;
    int64_t mDuration = 0;
    double mFps = 0.0;
    std::vector<std::shared_ptr<TextAnimator>> mAnimators;
    double mStartTime = 0.0;
    double mActiveDuration = 0.0;
    float mSpeed = 1.0f;
    bool mLoop = true;
};

}  // namespace KYVideoEngine::Core
