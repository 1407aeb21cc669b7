/*
 * Loads a text-animation preset from a file or a JSON value and plays its animators on a timeline.
 * A time in seconds is checked against the active window, scaled by speed, looped or held at the
 * end, and turned into a fractional frame for each animator; a whole frame skips all of that. Both
 * routes set the active flag on which isDirty depends, so an update has to come first.
 */
#include "Render/text/animation/TextAnimatorGroup.h"

#include <rapidjson/pointer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "Render/Core/FileUtils.h"
#include "Render/Core/JsonReader.h"

namespace KYVideoEngine::Core {

TextAnimatorGroup::TextAnimatorGroup(const std::string& presetPath) {
    char* buffer = nullptr;
    int size = 0;
    if (!readFileBytes(presetPath, &buffer, &size)) return;
    rapidjson::Document document;
    const bool parsed = parseJsonDocument(document, buffer, static_cast<size_t>(size));
    std::free(buffer);
    if (parsed) mValid = load(document);
}

TextAnimatorGroup::TextAnimatorGroup(const rapidjson::Value& preset) {
    mValid = load(preset);
}

// The animators are shared, not cloned, so an update through either group moves the tracks of
// both. The copy counts as inactive until its own update.
TextAnimatorGroup::TextAnimatorGroup(const TextAnimatorGroup& source)
    : mValid(source.mValid),
      mActive(false),
      mDescription(source.mDescription),
      mTextSize(source.mTextSize),
      mDuration(source.mDuration),
      mFps(source.mFps),
      mAnimators(source.mAnimators),
      mStartTime(source.mStartTime),
      mActiveDuration(source.mActiveDuration),
      mSpeed(source.mSpeed),
      mLoop(source.mLoop) {}

TextAnimatorGroup::~TextAnimatorGroup() = default;

// Fields read before a failure are kept, and absent or mistyped ones leave the members as they
// were. Success needs a non-empty "animator" array, but not that any element is an object.
bool TextAnimatorGroup::load(const rapidjson::Value& preset) {
    if (!preset.IsObject()) return false;
    if (const auto* v = rapidjson::Pointer("/description").Get(preset); v && v->IsString()) {
        mDescription.assign(v->GetString(), v->GetStringLength());
    }
    if (const auto* v = rapidjson::Pointer("/fps").Get(preset); v && v->IsNumber()) mFps = v->GetDouble();
    // Only JSON integers count here: 50 is accepted, 50.0 is ignored.
    if (const auto* v = rapidjson::Pointer("/duration").Get(preset); v && v->IsInt64()) {
        mDuration = v->GetInt64();
    }
    if (const auto* v = rapidjson::Pointer("/text_property/size").Get(preset); v && v->IsInt()) {
        mTextSize = v->GetInt();
    }
    const auto* animators = rapidjson::Pointer("/animator").Get(preset);
    if (!animators || !animators->IsArray() || animators->Empty()) return false;
    for (const auto& animator : animators->GetArray()) {
        // An animator must be an object; anything else is not one.
        if (animator.IsObject()) mAnimators.push_back(std::make_shared<TextAnimator>(animator));
    }
    return true;
}

std::vector<TextAnimator*> TextAnimatorGroup::animators() const {
    std::vector<TextAnimator*> result;
    result.reserve(mAnimators.size());
    for (const auto& animator : mAnimators) result.push_back(animator.get());
    return result;
}

void TextAnimatorGroup::resetTiming() {
    mStartTime = 0.0;
    mActiveDuration = 0.0;
    mSpeed = 1.0f;
}

bool TextAnimatorGroup::isActiveAt(double seconds) const {
    // The end is exclusive: start 2 with duration 3 is active at 2 but no longer at 5, and a zero
    // duration is never active.
    return mStartTime <= seconds && seconds < mStartTime + mActiveDuration && !mAnimators.empty();
}

void TextAnimatorGroup::update(double seconds) {
    mActive = isActiveAt(seconds);
    // Outside the window the tracks keep the values of the last update.
    if (!mActive) return;
    double local = (seconds - mStartTime) * static_cast<double>(mSpeed);
    // mDuration counts frames, so 50 at 25 frames per second is a loop of 2 seconds.
    const double loopLength = static_cast<double>(mDuration) / mFps;
    // Without a usable loop length (no duration, no frame rate) there is no
    // local time: every track shows its first sample.
    if (!(loopLength > 0.0) || !std::isfinite(loopLength)) {
        local = 0.0;
    } else if (mLoop) {
        // At 3.5 seconds with start 1 and speed 2, local is 5; a 2-second loop leaves 1, which is
        // frame 25 at 25 frames per second. Without looping, local is held at 2, frame 50.
        local = std::fmod(local, loopLength);
    } else {
        local = std::min(local, loopLength);
    }
    if (!std::isfinite(local)) local = 0.0;
    const double frame = local * mFps;
    for (auto& animator : mAnimators) animator->update(frame);
}

void TextAnimatorGroup::update(int64_t frame) {
    // A whole frame makes the group active whatever its window says; start time, speed and looping
    // are not applied.
    mActive = true;
    for (auto& animator : mAnimators) animator->update(frame);
}

bool TextAnimatorGroup::isDirty() const {
    if (!mActive) return false;
    for (const auto& animator : mAnimators) {
        if (animator->isDirty()) return true;
    }
    return false;
}

unsigned TextAnimatorGroup::animatedTypes() const {
    unsigned types = 0;
    for (const auto& animator : mAnimators) {
        // Kinds are or-ed into one mask over all animators, so a kind used twice shows once, and
        // no animations give 0.
        for (const auto& [type, animation] : animator->animations) types |= type;
    }
    return types;
}

}  // namespace KYVideoEngine::Core
