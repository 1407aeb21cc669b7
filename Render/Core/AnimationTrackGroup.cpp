#include "Render/Core/AnimationTrackGroup.h"

#include <algorithm>
#include <cmath>

#include "Render/Core/MathUtils.h"

namespace KYVideoEngine::Core {

AnimationTrackGroup::AnimationTrackGroup(std::string name) : mName(std::move(name)) {}

AnimationTrackGroup::~AnimationTrackGroup() = default;

std::unique_ptr<AnimationTrackGroup> AnimationTrackGroup::create(std::string name) {
    return std::make_unique<AnimationTrackGroup>(std::move(name));
}

bool AnimationTrackGroup::addTrack(AnimationTrack* track) {
    if (track == nullptr || mState == kStatePlaying) return false;
    const auto held = [track](const std::unique_ptr<AnimationTrack>& t) { return t.get() == track; };
    if (std::any_of(mTracks.begin(), mTracks.end(), held)) return false;
    mTracks.emplace_back(track);
    const float start = track->startTime();
    const float end = start + track->duration();
    if (mTracks.size() == 1) {
        mSpanStart = start;
        mSpanEnd = end;
    } else {
        mSpanStart = minf(mSpanStart, start);
        mSpanEnd = maxf(mSpanEnd, end);
    }
    if (!mDurationFixed) mDuration = mSpanEnd - mSpanStart;
    updateTotalDuration();
    return true;
}

bool AnimationTrackGroup::removeTrack(AnimationTrack* track, bool deleteTrack) {
    if (track == nullptr || mState == kStatePlaying) return false;
    const auto held = [track](const std::unique_ptr<AnimationTrack>& t) { return t.get() == track; };
    const auto it = std::find_if(mTracks.begin(), mTracks.end(), held);
    if (it == mTracks.end()) return false;
    if (!deleteTrack) it->release();
    mTracks.erase(it);
    recomputeSpan();
    updateTotalDuration();
    return true;
}

void AnimationTrackGroup::recomputeSpan() {
    if (mTracks.empty()) return;
    mSpanStart = mTracks.front()->startTime();
    mSpanEnd = mSpanStart + mTracks.front()->duration();
    for (size_t i = 1; i < mTracks.size(); ++i) {
        const float start = mTracks[i]->startTime();
        mSpanStart = minf(mSpanStart, start);
        mSpanEnd = maxf(mSpanEnd, start + mTracks[i]->duration());
    }
}

void AnimationTrackGroup::updateTotalDuration() {
    mTotalDuration = mLoopCount != 0 ? mDuration * static_cast<float>(mLoopCount) : 0.0f;
}

void AnimationTrackGroup::reset() {
    mPaused = false;
    mCurrentTime = 0.0f;
    mDelayRemaining = mDelay;
    mState = kStateIdle;
}

void AnimationTrackGroup::seek(uint32_t time) {
    mCurrentTime = static_cast<float>(time);
    mSeekPending = true;
}

void AnimationTrackGroup::setDuration(float duration) {
    mDuration = duration;
    mDurationFixed = true;
    updateTotalDuration();
}

void AnimationTrackGroup::setLoopCount(uint32_t loopCount) {
    mLoopCount = loopCount;
    updateTotalDuration();
}

void AnimationTrackGroup::decideState() {
    const bool endless = mTotalDuration == 0.0f;
    if (mCurrentTime >= 0.0f && mSpeed > 0.0f) {
        mState = endless || mCurrentTime <= mTotalDuration ? kStatePlaying : kStateFinished;
    } else if (mSpeed < 0.0f) {
        mState = endless || mCurrentTime >= 0.0f ? kStatePlaying : kStateFinished;
    }
    // A zero speed, or a negative time going forward, keeps the state.
}

float AnimationTrackGroup::localTime() const {
    // The last step of the last pass shows the end of the tracks instead of
    // wrapping round to the start.
    if (mTotalDuration > 0.0f && mCurrentTime == mTotalDuration) return mSpanEnd;
    // A pass of length 0 has only one position; the remainder by 0 would
    // hand the tracks not-a-number.
    if (mDuration == 0.0f) return 0.0f;
    return std::fmod(std::fmod(mCurrentTime, mDuration) + mDuration, mDuration);
}

void AnimationTrackGroup::update(float dt) {
    if (mTracks.empty()) return;
    if (mSeekPending) {
        mSeekPending = false;
    } else if (mPaused) {
        return;
    }
    if (mDelayRemaining > 0.0f) {
        mDelayRemaining -= 1.0f;
        return;
    }
    decideState();
    if (mState != kStatePlaying) return;
    const float local = localTime();
    for (const auto& track : mTracks) track->apply(local);
    if (!mPaused) mCurrentTime += dt * mSpeed;
}

}  // namespace KYVideoEngine::Core
