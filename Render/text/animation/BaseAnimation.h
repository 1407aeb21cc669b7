#pragma once

#include <cstdint>

namespace KYVideoEngine::Core {

// One animated attribute of the characters of a text (or of the text
// itself), baked as per-frame sample tracks. A property is born dirty with
// its tracks read; update moves its current value and marks it dirty only on
// a real change; reading the value clears the mark. A property whose tracks
// hold one sample each is not animated and keeps its first value.
class BaseAnimation {
public:
    // One bit each, so that sets of kinds combine into masks.
    enum AnimationType : uint32_t {
        Document = 1,
        Anchor = 2,
        Position = 4,
        Scale = 8,
        Skew = 16,
        Rotate = 32,
        Opacity = 64,
        TextFill = 128,
        TextStroke = 256,
        TextTrack = 1024,
        LineSpacing = 2048,
    };

    BaseAnimation() = default;
    BaseAnimation(const BaseAnimation&) = delete;
    BaseAnimation& operator=(const BaseAnimation&) = delete;
    virtual ~BaseAnimation();

    virtual bool isDirty() const { return mDirty; }
    // Moves the current value to a whole preset frame.
    virtual void update(int64_t frame) = 0;
    // Moves the current value to a fractional preset frame position.
    virtual void update(double frame) = 0;

    bool isAnimated() const { return mAnimated; }

protected:
    bool mAnimated = false;
    bool mDirty = true;
};

}  // namespace KYVideoEngine::Core
