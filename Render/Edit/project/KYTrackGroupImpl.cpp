/*
 * Keeps an ordered list of track pointers and writes the group's id into each listed track, so
 * that list and tracks agree on membership. Additions by id, from JSON and from a split all go
 * through addTrack, which first takes the track out of its former group. List order is independent
 * of start times until arrangeTracks sorts by them and lays the tracks end to end. The mutex is
 * not recursive, so a method that needs another locking one, such as splitTrack or toJson, calls
 * it without holding the lock.
 */
#include "Render/Edit/project/KYTrackGroupImpl.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <iterator>

#include "Render/Core/Identifiers.h"
#include "Render/Core/JsonReader.h"
#include "Render/Core/TimeFunctions.h"
#include "Render/Edit/KYZUTrack.h"
#include "Render/Edit/project/KYCompositeImpl.h"
#include "Render/Edit/tracks/KYGroupMember.h"
#include "Render/Edit/tracks/KYMediaTrackImpl.h"
#include "Render/log/corelog.h"

namespace KYEdit {

using namespace KYVideoEngine::Core;

namespace {

// A track for which KYGroupMember::of gives null is passed over.
void clearGroupOf(KYZUTrack* track) {
    if (KYGroupMember* member = KYGroupMember::of(track)) member->clearGroupId();
}

void setGroupOf(KYZUTrack* track, const std::string& id) {
    if (KYGroupMember* member = KYGroupMember::of(track)) member->setGroupId(id);
}

}  // namespace

KYTrackGroupImpl::KYTrackGroupImpl(KYCompositeImpl* composite)
    : mComposite(composite), mId(generateUniqueId()) {}

KYTrackGroupImpl::~KYTrackGroupImpl() {
    // Clears the id in the tracks, which would otherwise name a group that is gone. The tracks
    // themselves are not deleted.
    removeAllTracks();
}

KYTrackGroupImpl::TrackList::iterator KYTrackGroupImpl::find(const std::string& uuid) {
    return std::find_if(mTracks.begin(), mTracks.end(), [&](KYZUTrack* t) { return t->uuid() == uuid; });
}

// A track already in the list only gets the new start time and keeps its place; any other is
// appended, whatever its start.
bool KYTrackGroupImpl::addTrack(KYZUTrack* track, double startTime) {
    if (!track) return false;
    KYZUComposite* owner = track->composite();
    // Compared by uuid, not by address: two objects that report the same uuid count as one
    // composite.
    if (!owner || owner->uuid() != mComposite->uuid()) {
        logWarn("This track is not found in the composition where this group is located");
        return false;
    }
    const std::string id = track->uuid();
    {
        // Held for the lookup only. The group found below may be this one, when a track carries
        // its id without being listed, and its removeTrack takes the same mutex.
        std::lock_guard<std::mutex> lock(mMutex);
        if (find(id) != mTracks.end()) {
            track->setStartTime(startTime);
            return true;
        }
    }
    // The old group is left before the new id is set: removeTrack clears the track's group id and
    // would wipe the new one.
    const std::string previous = track->groupId();
    if (!previous.empty()) {
        if (KYZUTrackGroup* other = mComposite->group(previous)) other->removeTrack(id);
    }
    setGroupOf(track, mId);
    track->setStartTime(startTime);
    std::lock_guard<std::mutex> lock(mMutex);
    mTracks.push_back(track);
    return true;
}

bool KYTrackGroupImpl::addTrackById(const std::string& uuid, double startTime) {
    KYZUTrack* found = mComposite->track(uuid);
    return found && addTrack(found, startTime);
}

bool KYTrackGroupImpl::removeTrack(const std::string& uuid) {
    std::lock_guard<std::mutex> lock(mMutex);
    const auto at = find(uuid);
    if (at == mTracks.end()) return false;
    clearGroupOf(*at);
    mTracks.erase(at);
    return true;
}

void KYTrackGroupImpl::removeAllTracks() {
    std::lock_guard<std::mutex> lock(mMutex);
    for (KYZUTrack* track : mTracks) clearGroupOf(track);
    mTracks.clear();
}

// The index counts places in the list without the moved track. With A B C D, moving A to 2 leaves
// B C D and inserts before D, giving B C A D. A negative index, or one of 3 or more here, puts the
// track last.
bool KYTrackGroupImpl::moveTrackTo(const std::string& uuid, int index) {
    std::lock_guard<std::mutex> lock(mMutex);
    const auto at = find(uuid);
    if (at == mTracks.end()) return false;
    KYZUTrack* moved = *at;
    mTracks.erase(at);
    if (index < 0 || static_cast<size_t>(index) >= mTracks.size()) {
        mTracks.push_back(moved);
    } else {
        mTracks.insert(std::next(mTracks.begin(), index), moved);
    }
    return true;
}

KYZUTrack* KYTrackGroupImpl::nextTrack(const std::string& uuid) {
    std::lock_guard<std::mutex> lock(mMutex);
    auto at = find(uuid);
    // The iterator advances only when the track was found, since end() must not be incremented;
    // the last track has no next one.
    if (at == mTracks.end() || ++at == mTracks.end()) return nullptr;
    return *at;
}

KYZUTrack* KYTrackGroupImpl::previousTrack(const std::string& uuid) {
    std::lock_guard<std::mutex> lock(mMutex);
    const auto at = find(uuid);
    if (at == mTracks.end() || at == mTracks.begin()) return nullptr;
    return *std::prev(at);
}

KYZUTrack* KYTrackGroupImpl::track(const std::string& uuid) {
    std::lock_guard<std::mutex> lock(mMutex);
    const auto at = find(uuid);
    return at == mTracks.end() ? nullptr : *at;
}

// Cuts at a time counted from the track's own start. A track at 10 with offset 2 and duration 6,
// cut at 4, stays at 10 with duration 4; its clone starts at 14 with offset 6 and duration 2. A
// cut at 0 or at the full duration is refused, as one part would be empty.
KYZUTrack* KYTrackGroupImpl::splitTrack(const std::string& uuid, double at) {
    KYZUTrack* original = track(uuid);
    if (!original || at <= 0.0 || at >= original->duration()) return nullptr;
    KYZUTrack* clone = mComposite->cloneTrack(original);
    if (!clone) return nullptr;
    // Read before the original is shortened, because the clone's length is what remains of the old
    // duration.
    const double duration = original->duration();
    clone->setOffset(original->offset() + at);
    clone->setDuration(duration - at);
    original->setDuration(at);
    // The clone exists in the composite by now, so the caller gets it even if the group did not
    // take it.
    if (!addTrack(clone, original->startTime() + at)) return clone;
    // Right after the original, wherever the append put it.
    std::lock_guard<std::mutex> lock(mMutex);
    // Looked up again under the lock, since the list may have changed since the first lookup. If
    // the original has left the group, place is end() and the clone goes last.
    mTracks.remove(clone);
    auto place = find(uuid);
    if (place != mTracks.end()) ++place;
    mTracks.insert(place, clone);
    return clone;
}

// A copy, so that the caller can walk it without the lock; later changes to the group do not show
// in it.
std::vector<KYZUTrack*> KYTrackGroupImpl::tracks() {
    std::lock_guard<std::mutex> lock(mMutex);
    return std::vector<KYZUTrack*>(mTracks.begin(), mTracks.end());
}

double KYTrackGroupImpl::contentMaxTime(bool) {
    std::lock_guard<std::mutex> lock(mMutex);
    double latest = 0.0;
    // The latest end, not the end of the last track: tracks over 0 to 5 and 3 to 7 give 7. An
    // empty group gives 0.
    for (KYZUTrack* track : mTracks) latest = std::max(latest, track->startTime() + track->duration());
    return latest;
}

std::string KYTrackGroupImpl::uuid() {
    return mId;
}

// Sorts by start time, then closes the gaps from 0 on. Media clips starting at 6 and 1, lasting 5
// and 4, the second with a transition of 1, become: the second at 0, the first at 3.
void KYTrackGroupImpl::arrangeTracks(bool withTransitions) {
    std::lock_guard<std::mutex> lock(mMutex);
    std::vector<KYZUTrack*> ordered(mTracks.begin(), mTracks.end());
    std::vector<double> starts;
    starts.reserve(ordered.size());
    for (KYZUTrack* track : ordered) starts.push_back(track->startTime());
    std::vector<size_t> order(ordered.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Indexes are sorted, not tracks, so starts and ordered stay aligned. Stable, so tracks with
    // equal starts keep their list order.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return starts[a] < starts[b]; });
    mTracks.clear();
    for (size_t i : order) mTracks.push_back(ordered[i]);

    double t = 0.0;
    for (auto it = mTracks.begin(); it != mTracks.end(); ++it) {
        KYZUTrack* track = *it;
        // Audio takes part in the sort but keeps its start time and does not move t on.
        if (track->type() == KYZUTrackTypeAudio) continue;
        track->setStartTime(t);
        const double duration = track->duration();
        t += duration;
        const auto next = std::next(it);
        if (!withTransitions || track->type() != KYZUTrackTypeMedia || next == mTracks.end()) continue;
        double overlap = transitionDuration(track);
        if (timeIsZero(overlap)) continue;
        // An overlap of 3 between clips of 5 and 2 becomes 2, so t never falls back before the
        // start of this track.
        overlap = std::min({overlap, duration, (*next)->duration()});
        // Stored as it plays: no longer than the clips it joins.
        if (auto* media = dynamic_cast<KYMediaTrackImpl*>(track)) media->limitTransitionTo(overlap);
        t -= overlap;
    }
}

void KYTrackGroupImpl::toJson(KYJsonWriter& writer) {
    writer.StartObject();
    writer.Key("id");
    writeJsonString(writer, mId);
    writer.Key("tracks");
    writer.StartArray();
    for (KYZUTrack* track : tracks()) {
        const std::string id = track->uuid();
        writeJsonString(writer, id);
    }
    writer.EndArray();
    writer.EndObject();
}

void KYTrackGroupImpl::readIdJson(const rapidjson::Value& value) {
    const std::string id(value.GetString(), value.GetStringLength());
    // Tracks find their group by its id: two groups of one id, or one
    // without an id, would leave a track behind when it is deleted.
    KYZUTrackGroup* holder = id.empty() ? nullptr : mComposite->group(id);
    // The group's own id passes, since the holder is then this group.
    if (id.empty() || (holder && holder != this)) {
        logWarn("KYTrackGroupImpl: a stored group id \"%s\" that is empty or taken is not used", id.c_str());
        return;
    }
    std::lock_guard<std::mutex> lock(mMutex);
    mId = id;
    // Tracks read before the id follow the group to it.
    for (KYZUTrack* track : mTracks) setGroupOf(track, mId);
}

void KYTrackGroupImpl::fromJson(const rapidjson::Value& object) {
    if (!object.IsObject()) return;
    for (const auto& member : object.GetObject()) {
        if (jsonNameIs(member.name, "id") && member.value.IsString()) {
            readIdJson(member.value);
        } else if (jsonNameIs(member.name, "tracks") && member.value.IsArray()) {
            for (const auto& element : member.value.GetArray()) {
                if (!element.IsString()) continue;
                KYZUTrack* found =
                    mComposite->track(std::string(element.GetString(), element.GetStringLength()));
                // Passing the track's own start leaves its time alone, while appending gives the
                // list the order of the array. An id listed twice is found the second time and not
                // added again.
                if (found) addTrack(found, found->startTime());
            }
        }
    }
}

}  // namespace KYEdit
