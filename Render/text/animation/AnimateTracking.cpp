/*
 * Combines an amount track and a type track into one (before, after) pair. The pair is cached in
 * mResult, so computeResult has to run after the current values move and before value() is read;
 * the constructor and both updates see to that.
 */
#include "Render/text/animation/AnimateTracking.h"

namespace KYVideoEngine::Core {

AnimateTracking::AnimateTracking(const rapidjson::Value& track) {
    if (!track.IsObject()) return;
    for (auto m = track.MemberBegin(); m != track.MemberEnd(); ++m) {
        if (!m->value.IsObject()) continue;
        if (m->name == "track_type") {
            mType.track.read(m->value, readIntSample);
        } else if (m->name == "amount") {
            mAmount.track.read(m->value, [](const rapidjson::Value& v) -> std::optional<float> {
                // Only integers count here: 2.5 gives no value.
                if (!v.IsInt()) return std::nullopt;
                return static_cast<float>(v.GetInt());
            });
        }
    }
    // The amount is required, while a missing type track does not stop the setup.
    if (mAmount.track.empty()) return;
    mAmount.takeFirst();
    mType.takeFirst();
    computeResult();
    mDirty = true;
    mAnimated = mAmount.multiSample() || mType.multiSample();
}

void AnimateTracking::computeResult() {
    const float amount = mAmount.current;
    // With an amount of 10, type 1 gives (5, 5), type 2 gives (10, 0) and type 3 gives (0, 10).
    switch (mType.current) {
        case 1:
            mResult.set(amount * 0.5f, amount * 0.5f);
            break;
        case 2:
            mResult.set(amount, 0.0f);
            break;
        case 3:
            mResult.set(0.0f, amount);
            break;
        default:
            break;
    }
}

void AnimateTracking::update(int64_t frame) {
    if (!mAnimated) return;
    const bool amountChanged = mAmount.update(frame);
    const bool typeChanged = mType.update(frame);
    if (amountChanged || typeChanged) mDirty = true;
    // The mark may still be set from an earlier change that nobody has read; computing again then
    // gives the same pair.
    if (mDirty) computeResult();
}

void AnimateTracking::update(double frame) {
    if (!mAnimated) return;
    const bool amountChanged = mAmount.update(frame);
    // The type never blends.
    const bool typeChanged = mType.updateUnblended(frame);
    if (amountChanged || typeChanged) mDirty = true;
    if (mDirty) computeResult();
}

Vec2 AnimateTracking::value() {
    mDirty = false;
    return mResult;
}

}  // namespace KYVideoEngine::Core
