/*
 * Keeps one number read from a percent track. The constructor takes the first sample, update
 * follows the track when it has several and marks real changes, and value() returns the number and
 * clears the mark.
 */
#include "Render/text/animation/AnimateOpacity.h"

#include "Render/Core/JsonReader.h"

namespace KYVideoEngine::Core {

AnimateOpacity::AnimateOpacity(const rapidjson::Value& track) {
    mValue.track.read(track, [](const rapidjson::Value& v) -> std::optional<float> {
        if (!isJsonFloat(v)) return std::nullopt;
        // A sample of 75 is stored as 0.75.
        return static_cast<float>(v.GetDouble()) / 100.0f;
    });
    if (mValue.track.empty()) return;
    mValue.takeFirst();
    mDirty = true;
    mAnimated = mValue.multiSample();
}

void AnimateOpacity::update(int64_t frame) {
    if (mAnimated && mValue.update(frame)) mDirty = true;
}

void AnimateOpacity::update(double frame) {
    if (mAnimated && mValue.update(frame)) mDirty = true;
}

float AnimateOpacity::value() {
    mDirty = false;
    return mValue.current;
}

}  // namespace KYVideoEngine::Core
