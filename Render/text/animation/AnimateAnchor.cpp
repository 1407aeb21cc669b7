/*
 * Holds a two-component value read from a track: the constructor starts it on the first sample,
 * update moves it only when there are several samples, and value() hands it out and clears the
 * dirty mark.
 */
#include "Render/text/animation/AnimateAnchor.h"

#include "Render/text/animation/Vec2TrackReader.h"

namespace KYVideoEngine::Core {

AnimateAnchor::AnimateAnchor(const rapidjson::Value& track) {
    readVec2Track(mValue.track, track, 1.0f);
    if (mValue.track.empty()) return;
    mValue.takeFirst();
    mDirty = true;
    mAnimated = mValue.multiSample();
}

void AnimateAnchor::update(int64_t frame) {
    if (mAnimated && mValue.update(frame)) mDirty = true;
}

void AnimateAnchor::update(double frame) {
    if (mAnimated && mValue.update(frame)) mDirty = true;
}

Vec2 AnimateAnchor::value() {
    mDirty = false;
    return mValue.current;
}

}  // namespace KYVideoEngine::Core
