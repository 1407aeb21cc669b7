/*
 * Keeps one angle read from a number track. The constructor takes the first sample, update follows
 * the track when it has several and marks real changes, and value() returns the angle and clears
 * the mark.
 */
#include "Render/text/animation/AnimateRotation.h"

#include "Render/Core/JsonReader.h"

namespace KYVideoEngine::Core {

AnimateRotation::AnimateRotation(const rapidjson::Value& track) {
    mValue.track.read(track, [](const rapidjson::Value& v) -> std::optional<float> {
        // Samples are used as they stand, with no scaling or wrapping, so 720 stays 720.
        if (!isJsonFloat(v)) return std::nullopt;
        return static_cast<float>(v.GetDouble());
    });
    if (mValue.track.empty()) return;
    mValue.takeFirst();
    mDirty = true;
    mAnimated = mValue.multiSample();
}

void AnimateRotation::update(int64_t frame) {
    if (mAnimated && mValue.update(frame)) mDirty = true;
}

void AnimateRotation::update(double frame) {
    if (mAnimated && mValue.update(frame)) mDirty = true;
}

float AnimateRotation::value() {
    mDirty = false;
    return mValue.current;
}

}  // namespace KYVideoEngine::Core
