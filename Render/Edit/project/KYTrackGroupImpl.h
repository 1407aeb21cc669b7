#pragma once

#include <rapidjson/fwd.h>

#include <list>
#include <mutex>
#include <string>
#include <vector>

#include "Render/Edit/KYZUTrackGroup.h"
#include "Render/Edit/values/KYJsonWriter.h"

namespace KYEdit {

class KYCompositeImpl;

// The track group of a composite. The lock guards the list; a track in the
// list carries this group's id and belongs to the same composite. Its JSON
// form is {"id": group id, "tracks": [track ids in list order]}.
class KYTrackGroupImpl : public KYZUTrackGroup {
public:
    // An empty group with a new id.
    explicit KYTrackGroupImpl(KYCompositeImpl* composite);
    // Takes every track out of the group first.
    ~KYTrackGroupImpl() override;

    bool addTrack(KYZUTrack* track, double startTime) override;
    bool addTrackById(const std::string& uuid, double startTime) override;
    bool removeTrack(const std::string& uuid) override;
    void removeAllTracks() override;
    bool moveTrackTo(const std::string& uuid, int index) override;
    KYZUTrack* nextTrack(const std::string& uuid) override;
    KYZUTrack* previousTrack(const std::string& uuid) override;
    KYZUTrack* track(const std::string& uuid) override;
    KYZUTrack* splitTrack(const std::string& uuid, double at) override;
    std::vector<KYZUTrack*> tracks() override;
    // The flag excludes no track kind.
    double contentMaxTime(bool) override;
    std::string uuid() override;
    void arrangeTracks(bool withTransitions) override;

    void toJson(KYJsonWriter& writer);
    // "id" replaces the id, unless another group of the composite has it;
    // each id of "tracks" that the composite has is
    // added at that track's own start time. Other members and values of
    // another type are skipped.
    void fromJson(const rapidjson::Value& object);

    KYCompositeImpl* composite() const { return mComposite; }

private:
    using TrackList = std::list<KYZUTrack*>;

    // Under the lock.
    TrackList::iterator find(const std::string& uuid);
    void readIdJson(const rapidjson::Value& value);
    // How much of the track's end the next one may start under: the
    // transition of a media clip; 0 for a track without one.
    static double transitionDuration(KYZUTrack* track);

    KYCompositeImpl* mComposite;
    std::string mId;
    TrackList mTracks;
    std::mutex mMutex;
};

}  // namespace KYEdit
