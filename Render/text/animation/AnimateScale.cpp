/*
 * Holds a two-component scale that starts on the track's first sample, follows it in update and is
 * read through value().
 */
#include "Render/text/animation/AnimateScale.h"

#include "Render/text/animation/Vec2TrackReader.h"

namespace KYVideoEngine::Core {

AnimateScale::AnimateScale(const rapidjson::Value& track) {
    // The track holds percent, hence 100 where anchor and position pass 1.
    readVec2Track(mValue.track, track, 100.0f);
    if (mValue.track.empty()) return;
    mValue.takeFirst();
    mDirty = true;
    mAnimated = mValue.multiSample();
}

void AnimateScale::update(int64_t frame) {
    if (mAnimated && mValue.update(frame)) mDirty = true;
}

void AnimateScale::update(double frame) {
    if (mAnimated && mValue.update(frame)) mDirty = true;
}

Vec2 AnimateScale::value() {
    mDirty = false;
    return mValue.current;
}

}  // namespace KYVideoEngine::Core
