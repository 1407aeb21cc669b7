/*
 * Runs two number tracks side by side and returns their current values as one pair. They share a
 * single dirty mark and a single animated flag, so movement in either one counts for both.
 */
#include "Render/text/animation/AnimateSkew.h"

namespace KYVideoEngine::Core {

AnimateSkew::AnimateSkew(const rapidjson::Value& skewTrack, const rapidjson::Value* axisTrack) {
    // Both tracks start as one sample 0 at frame 0.
    mSkew.track.samples.assign(1, 0.0f);
    // This gives the axis its 0 when no axis track is read.
    mAxis.track.samples.assign(1, 0.0f);
    mSkew.track.read(skewTrack, readNumberSample);
    if (axisTrack && axisTrack->IsObject()) mAxis.track.read(*axisTrack, readNumberSample);
    if (mSkew.track.empty()) return;
    mSkew.takeFirst();
    mAxis.takeFirst();
    mDirty = true;
    mAnimated = mSkew.multiSample() || mAxis.multiSample();
}

void AnimateSkew::update(int64_t frame) {
    if (!mAnimated) return;
    // Both tracks are moved before the test, since calling them inside the || would skip the axis
    // whenever the skew had changed.
    const bool skewChanged = mSkew.update(frame);
    const bool axisChanged = mAxis.update(frame);
    if (skewChanged || axisChanged) mDirty = true;
}

void AnimateSkew::update(double frame) {
    if (!mAnimated) return;
    const bool skewChanged = mSkew.update(frame);
    const bool axisChanged = mAxis.update(frame);
    if (skewChanged || axisChanged) mDirty = true;
}

Vec2 AnimateSkew::value() {
    mDirty = false;
    return {mSkew.current, mAxis.current};
}

}  // namespace KYVideoEngine::Core
