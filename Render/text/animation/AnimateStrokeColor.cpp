/*
 * Drives the stroke's colour tracks: construction reads them, update marks a change, and apply
 * blends the current values into the caller's base colour. When nothing could be read, update does
 * nothing.
 */
#include "Render/text/animation/AnimateStrokeColor.h"

namespace KYVideoEngine::Core {

AnimateStrokeColor::AnimateStrokeColor(const rapidjson::Value& track) {
    if (!mTracks.read(track)) return;
    mDirty = true;
    mAnimated = mTracks.multiSample();
}

void AnimateStrokeColor::update(int64_t frame) {
    if (mAnimated && mTracks.update(frame)) mDirty = true;
}

void AnimateStrokeColor::update(double frame) {
    if (mAnimated && mTracks.update(frame)) mDirty = true;
}

Color AnimateStrokeColor::apply(const Color& base, float weight) {
    mDirty = false;
    return mTracks.apply(base, weight);
}

}  // namespace KYVideoEngine::Core
