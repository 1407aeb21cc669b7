#pragma once

#include <string>

namespace KYEdit {

class KYZUTrack;

// What a track group asks of the tracks it lists: to record the group's id
// (one group per track). Both track bases implement it, so a group reaches
// every track kind the same way.
class KYGroupMember {
public:
    virtual ~KYGroupMember() = default;

    virtual void setGroupId(const std::string& groupId) = 0;
    virtual void clearGroupId() = 0;

    // The track as a member, or null for a track that is none.
    static KYGroupMember* of(KYZUTrack* track);
};

}  // namespace KYEdit
