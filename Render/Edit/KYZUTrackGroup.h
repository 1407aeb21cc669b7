#pragma once

#include <string>
#include <vector>

#include "Render/Edit/KYEditExport.h"
#include "Render/Edit/KYZUNoneCopyable.h"

namespace KYEdit {

class KYZUTrack;

// One row of a composite's timeline: an ordered list of the composite's
// tracks, laid one after another. The group does not own its tracks (the
// composite does), and a track is in at most one group.
class KYEDIT_EXPORT KYZUTrackGroup : public KYZUNoneCopyable {
public:
    KYZUTrackGroup() = default;
    ~KYZUTrackGroup() override = default;

    // Appends the track at the start time; a track already listed only
    // moves in time, one of another group leaves that group. False for a
    // track of another composite.
    virtual bool addTrack(KYZUTrack* track, double startTime) = 0;
    // The same for a track of the composite by id; false when it has none.
    virtual bool addTrackById(const std::string& uuid, double startTime) = 0;
    virtual bool removeTrack(const std::string& uuid) = 0;
    virtual void removeAllTracks() = 0;
    // To the position index; a negative index, or one past the end, appends.
    virtual bool moveTrackTo(const std::string& uuid, int index) = 0;
    virtual KYZUTrack* nextTrack(const std::string& uuid) = 0;
    virtual KYZUTrack* previousTrack(const std::string& uuid) = 0;
    virtual KYZUTrack* track(const std::string& uuid) = 0;
    // Cuts the track at seconds after its start: the track keeps the first
    // part, a copy right after it in the group shows the rest. Null for a
    // cut at or before the start, at or after the end, or an absent track.
    virtual KYZUTrack* splitTrack(const std::string& uuid, double at) = 0;
    virtual std::vector<KYZUTrack*> tracks() = 0;
    // The latest end of a track, 0 for an empty group.
    virtual double contentMaxTime(bool) = 0;
    virtual std::string uuid() = 0;
    // Lays the tracks end to end from 0 in the order of their start times;
    // with transitions, a clip that blends into the next lets it start
    // under the transition.
    virtual void arrangeTracks(bool withTransitions) = 0;
};

}  // namespace KYEdit
