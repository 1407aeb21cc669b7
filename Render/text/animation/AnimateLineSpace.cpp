/*
 * Holds a two-component line spacing value taken from a track. It starts on the first sample,
 * moves in update only if the track has several, and marks itself dirty until value() is called.
 */
#include "Render/text/animation/AnimateLineSpace.h"

#include "Render/text/animation/Vec2TrackReader.h"

namespace KYVideoEngine::Core {

AnimateLineSpace::AnimateLineSpace(const rapidjson::Value& track) {
    readVec2Track(mValue.track, track, 1.0f);
    if (mValue.track.empty()) return;
    mValue.takeFirst();
    mDirty = true;
    mAnimated = mValue.multiSample();
}

void AnimateLineSpace::update(int64_t frame) {
    if (mAnimated && mValue.update(frame)) mDirty = true;
}

void AnimateLineSpace::update(double frame) {
    if (mAnimated && mValue.update(frame)) mDirty = true;
}

Vec2 AnimateLineSpace::value() {
    mDirty = false;
    return mValue.current;
}

}  // namespace KYVideoEngine::Core
