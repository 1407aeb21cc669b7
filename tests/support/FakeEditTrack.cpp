/*
 * Supplies tracks and a composite for edit tests that keep times, flags and a group id but draw
 * nothing. The composite creates a track, lets place set its times and hands it to registerTrack;
 * cloneTrack goes the same way from an existing fake.
 */
#include "tests/support/FakeEditTrack.h"

#include "Render/Core/Identifiers.h"
#include "Render/Core/TimeFunctions.h"

namespace kytest {

using namespace KYEdit;

FakeEditTrack::FakeEditTrack(KYZUComposite* composite, KYZUTrackType type, int* deletions)
    : mComposite(composite),
      mType(type),
      mDeletions(deletions),
      mId("track_" + KYVideoEngine::Core::generateUniqueId()) {}

// The copy shares the deletion counter, so destroying it and its source adds two.
FakeEditTrack::FakeEditTrack(KYZUComposite* composite, const FakeEditTrack& other)
    : KYZUTrack(),
      KYGroupMember(),
      mComposite(composite),
      mType(other.mType),
      mDeletions(other.mDeletions),
      mId("track_" + KYVideoEngine::Core::generateUniqueId()),
      mEnabled(other.mEnabled),
      mLoop(other.mLoop),
      mSourceStart(other.mSourceStart),
      mOffset(other.mOffset),
      mDuration(other.mDuration) {}

FakeEditTrack::~FakeEditTrack() {
    if (mDeletions) ++*mDeletions;
}

bool FakeEditTrack::containsTime(double seconds) {
    using namespace KYVideoEngine::Core;
    const double start = startTime();
    // The end is exclusive: a track at 2 lasting 3 contains 2 but not 5.
    return timeGreaterOrEqual(seconds, start) && timeLess(seconds, start + mDuration);
}

void FakeEditTrack::place(double start, double offset, double duration) {
    mOffset = offset;
    mDuration = duration;
    // Must follow the new offset, which setStartTime subtracts: start 5 with offset 2 stores
    // source start 3.
    setStartTime(start);
}

FakeTrackComposite::FakeTrackComposite(KYEditManagerInternal* owner, int64_t frames)
    : KYCompositeImpl(owner, frames) {}

FakeEditTrack* FakeTrackComposite::addFake(KYZUTrackType type, double start, double offset, double duration,
                                           int* deletions) {
    auto* track = new FakeEditTrack(this, type, deletions);
    track->place(start, offset, duration);
    registerTrack(track);
    return track;
}

KYZUTrack* FakeTrackComposite::cloneTrack(KYZUTrack* track) {
    auto* fake = dynamic_cast<FakeEditTrack*>(track);
    // A null track or one of another class ends here, with nothing registered.
    if (!fake) return nullptr;
    auto* copy = new FakeEditTrack(this, *fake);
    registerTrack(copy);
    return copy;
}

}  // namespace kytest
