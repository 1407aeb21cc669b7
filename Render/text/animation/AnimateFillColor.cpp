/*
 * Drives the fill's colour tracks: construction reads them, update marks a change, and apply
 * blends the current values into the caller's base colour. When nothing could be read, update does
 * nothing.
 */
#include "Render/text/animation/AnimateFillColor.h"

namespace KYVideoEngine::Core {

AnimateFillColor::AnimateFillColor(const rapidjson::Value& track) {
    if (!mTracks.read(track)) return;
    mDirty = true;
    mAnimated = mTracks.multiSample();
}

void AnimateFillColor::update(int64_t frame) {
    if (mAnimated && mTracks.update(frame)) mDirty = true;
}

void AnimateFillColor::update(double frame) {
    if (mAnimated && mTracks.update(frame)) mDirty = true;
}

Color AnimateFillColor::apply(const Color& base, float weight) {
    mDirty = false;
    return mTracks.apply(base, weight);
}

}  // namespace KYVideoEngine::Core
