/*
 * Holds a two-component position taken from a track. It starts on the first sample, follows later
 * ones in update when there are several, and stays marked dirty from a change until value() reads
 * it.
 */
#include "Render/text/animation/AnimatePosition.h"

#include "Render/text/animation/Vec2TrackReader.h"

namespace KYVideoEngine::Core {

AnimatePosition::AnimatePosition(const rapidjson::Value& track) {
    readVec2Track(mValue.track, track, 1.0f);
    if (mValue.track.empty()) return;
    mValue.takeFirst();
    mDirty = true;
    mAnimated = mValue.multiSample();
}

void AnimatePosition::update(int64_t frame) {
    if (mAnimated && mValue.update(frame)) mDirty = true;
}

void AnimatePosition::update(double frame) {
    if (mAnimated && mValue.update(frame)) mDirty = true;
}

Vec2 AnimatePosition::value() {
    mDirty = false;
    return mValue.current;
}

}  // namespace KYVideoEngine::Core
