#pragma once

#include <cstdint>
#include <string>

#include "Render/Edit/KYZUTrack.h"
#include "Render/Edit/project/KYCompositeImpl.h"
#include "Render/Edit/tracks/KYGroupMember.h"

namespace kytest {

// A track of the edit interface with the time model of the visual tracks at
// speed 1 (source start S, offset, duration; the start time is S + offset)
// and nothing to draw, for the composite and group tests. Counts its
// destructions in a counter the test hands it.
class FakeEditTrack : public KYEdit::KYZUTrack, public KYEdit::KYGroupMember {
public:
    FakeEditTrack(KYEdit::KYZUComposite* composite, KYEdit::KYZUTrackType type, int* deletions = nullptr);
    // A copy on the composite, with a new id and no group.
    FakeEditTrack(KYEdit::KYZUComposite* composite, const FakeEditTrack& other);
    ~FakeEditTrack() override;

    bool isValid() override { return true; }
    bool isEnabled() override { return mEnabled; }
    void setEnabled(bool enabled) override { mEnabled = enabled; }
    bool isLoop() override { return mLoop; }
    void setLoop(bool loop) override { mLoop = loop; }
    void setStartTime(double seconds) override { mSourceStart = seconds - mOffset; }
    void setSourceStart(double seconds) override { mSourceStart = seconds; }
    void setOffset(double seconds) override { mOffset = seconds; }
    void setDuration(double seconds) override { mDuration = seconds; }
    double sourceStart() override { return mSourceStart; }
    double startTime() override { return mSourceStart + mOffset; }
    double offset() override { return mOffset; }
    double duration() override { return mDuration; }
    double resourceDuration() override { return mDuration; }
    bool containsTime(double seconds) override;
    KYEdit::KYZUTrackType type() override { return mType; }
    std::string uuid() override { return mId; }
    std::string groupId() override { return mGroupId; }
    KYEdit::KYZUComposite* composite() override { return mComposite; }

    void setGroupId(const std::string& groupId) override { mGroupId = groupId; }
    void clearGroupId() override { mGroupId.clear(); }

    // start time, offset, duration
    void place(double start, double offset, double duration);

private:
    KYEdit::KYZUComposite* mComposite;
    KYEdit::KYZUTrackType mType;
    int* mDeletions;
    std::string mId;
    std::string mGroupId;
    bool mEnabled = true;
    bool mLoop = false;
    double mSourceStart = 0.0;
    double mOffset = 0.0;
    double mDuration = 0.0;
};

// A composite of an edit manager whose tracks are fakes: it makes them,
// registers them, and copies them when a group splits one.
class FakeTrackComposite : public KYEdit::KYCompositeImpl {
public:
    FakeTrackComposite(KYEdit::KYEditManagerInternal* owner, int64_t frames);

    FakeEditTrack* addFake(KYEdit::KYZUTrackType type, double start, double offset, double duration,
                           int* deletions = nullptr);
    KYEdit::KYZUTrack* cloneTrack(KYEdit::KYZUTrack* track) override;
    using KYEdit::KYCompositeImpl::cloneTrack;

    // Registers a fake made elsewhere (for one of another composite, say).
    void adopt(FakeEditTrack* track) { registerTrack(track); }
};

}  // namespace kytest
