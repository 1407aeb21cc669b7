/*
 * Mirrors an engine audio track in the model's own times and passes changes on to it. The track is
 * looked up by its id at each use, so methods return early or give 0 when it cannot be found. A
 * time setter writes to the track and then reads the value back, so the model holds what the
 * engine accepted and not what was asked. The frame variants convert to seconds and go through the
 * same setters. The group id is kept apart from the track id, since a disabled clip leaves its
 * group but keeps its track.
 */
#include "editor/model/AudioTrackItemModel.h"

#include <QtDebug>

#include "Render/Edit/KYZUAudioTrack.h"
#include "Render/Edit/KYZUEditManager.h"
#include "Render/Edit/KYZUResource.h"
#include "Render/Edit/KYZUTrackGroup.h"
#include "editor/helper/TrackContentType.h"
#include "editor/model/ModelEditLock.h"
#include "editor/model/ProjectModel.h"

namespace KYZUVideoEngine::Cutbench {

using KYEdit::KYZUAudioTrack;

AudioTrackItemModel::AudioTrackItemModel(const QString& path, int startFrame)
    : ItemModel(path, TrackContentAudio) {
    // Stored before anything can fail, so a clip without a track still has its place on the
    // timeline.
    mStart = secondsOf(startFrame);
    const KYEdit::KYZUResource resource(KYEdit::KYZUResourceTypeAudioFile, enginePath(path));
    if (!resource.isValid()) {
        qWarning("AudioTrackItemModel: %s is no sound the engine can read; the clip has no track",
                 qUtf8Printable(path));
        return;
    }
    ModelEditLock lock;
    KYEdit::KYZUEditManager* manager = lock.editManager();
    KYZUAudioTrack* track = manager ? manager->createAudioTrack(resource, nullptr) : nullptr;
    if (!track) return;
    mTrackId = track->uuid();
    mDuration = track->duration();
    // Goes through the setter so that the new track gets the start and mStart takes the track's
    // answer.
    setStartTime(mStart);
}

AudioTrackItemModel::AudioTrackItemModel(const AudioTrackItemModel& other)
    : ItemModel(other), mGroupId(other.mGroupId) {
    ModelEditLock lock;
    KYEdit::KYZUEditManager* manager = lock.editManager();
    KYEdit::KYZUTrack* clone =
        manager && other.audioTrack() ? manager->cloneTrack(other.audioTrack()) : nullptr;
    // mTrackId is not copied from the other clip, so after a failed clone it is still empty and
    // the destructor cannot delete the original's track.
    if (!clone) return;
    mTrackId = clone->uuid();
    if (KYEdit::KYZUTrackGroup* group = trackGroup()) group->addTrack(clone, mStart);
}

AudioTrackItemModel::~AudioTrackItemModel() {
    ModelEditLock lock;
    if (KYEdit::KYZUEditManager* manager = lock.editManager(); manager && !mTrackId.empty()) {
        manager->deleteTrack(mTrackId);
    }
}

// Null without a manager, without an id, or when the id belongs to another kind of track. Look the
// pointer up again rather than storing it: the track belongs to the edit manager.
KYZUAudioTrack* AudioTrackItemModel::audioTrack() const {
    KYEdit::KYZUEditManager* manager = ProjectModel::instance()->editManager();
    if (!manager || mTrackId.empty()) return nullptr;
    return dynamic_cast<KYZUAudioTrack*>(manager->track(mTrackId));
}

KYEdit::KYZUTrackGroup* AudioTrackItemModel::trackGroup() const {
    KYEdit::KYZUEditManager* manager = ProjectModel::instance()->editManager();
    if (!manager || mGroupId.empty()) return nullptr;
    return manager->group(mGroupId);
}

QString AudioTrackItemModel::trackUuid() const {
    return QString::fromStdString(mTrackId);
}

std::string AudioTrackItemModel::groupUuid() const {
    return mGroupId;
}

// ---- times ----

void AudioTrackItemModel::setStartTime(double seconds) {
    KYZUAudioTrack* track = audioTrack();
    if (!track) return;
    track->setStartTime(seconds);
    mStart = track->startTime();
}

void AudioTrackItemModel::setDuration(double seconds) {
    KYZUAudioTrack* track = audioTrack();
    if (!track) return;
    track->setDuration(seconds);
    mDuration = track->duration();
}

void AudioTrackItemModel::setSourceOffset(double seconds) {
    KYZUAudioTrack* track = audioTrack();
    if (!track) return;
    track->setOffset(seconds);
    mSourceOffset = track->offset();
}

void AudioTrackItemModel::setStartFrame(int frames) {
    setStartTime(secondsOf(frames));
}

void AudioTrackItemModel::setDurationFrames(int frames) {
    setDuration(secondsOf(frames));
}

void AudioTrackItemModel::trimStartFrames(int frames) {
    trimStartTo(secondsOf(frames));
}

void AudioTrackItemModel::setSourceOffsetFrames(int frames) {
    setSourceOffset(secondsOf(frames));
}

// Example with a source of 10 s: a clip from 2 to 8 trimmed to 4 gets duration 4, its in-point
// moves on by 2 and it starts at 4. The start is set last because the end and the in-point shift
// are both computed from the old mStart.
void AudioTrackItemModel::trimStartTo(double seconds) {
    if (!audioTrack()) return;
    const double newDuration = endTime() - seconds;
    // With no known source length there is nothing to limit against, so the in-point stays and
    // only the duration and start change.
    if (mSourceDuration <= 0.0) {
        setDuration(newDuration);
    } else if (mSourceDuration > newDuration) {
        mSourceOffset += seconds - mStart;
        // Trimming left can ask for sound before the file begins: an in-point of 1 s with the
        // start moved back by 2 s would give -1, which becomes 0.
        if (mSourceOffset < 0.0) mSourceOffset = 0.0;
        setSourceOffset(mSourceOffset);
        setDuration(newDuration);
    } else {
        // The asked length reaches or exceeds the file, so the clip plays the whole file from its
        // beginning. For a 5 s source, an asked length of 6 s becomes 5 s.
        mSourceOffset = 0.0;
        setSourceOffsetFrames(0);
        setDuration(mSourceDuration);
    }
    setStartTime(seconds);
}

// ---- group ----

void AudioTrackItemModel::setGroupUuid(const std::string& id) {
    KYZUAudioTrack* track = audioTrack();
    if (!track) return;
    // Must be set before trackGroup(), which searches by this id. If no such group exists, the id
    // is still kept and the track is not added anywhere.
    mGroupId = id;
    KYEdit::KYZUTrackGroup* group = trackGroup();
    if (!group) return;
    ModelEditLock lock;
    if (group->addTrack(track, mStart)) {
        // The start does not change here, so the in-point shift is 0; the call writes the model's
        // times to the track again and applies the source limit.
        trimStartTo(mStart);
    } else {
        mStart = track->startTime();
    }
}

void AudioTrackItemModel::setEnabled(bool on) {
    KYZUAudioTrack* track = audioTrack();
    KYEdit::KYZUTrackGroup* group = trackGroup();
    if (!track || !group) return;
    mEnabled = on;
    // One hold covers both the track's switch and its group membership, so the engine does not see
    // one changed without the other.
    ModelEditLock lock;
    track->setEnabled(on);
    if (on) {
        group->addTrack(track, mStart);
    } else {
        group->removeTrack(mTrackId);
    }
}

// ---- sound ----

void AudioTrackItemModel::setFadeInDuration(double seconds) {
    if (KYZUAudioTrack* track = audioTrack()) track->setFadeIn(seconds);
}

void AudioTrackItemModel::setFadeOutDuration(double seconds) {
    if (KYZUAudioTrack* track = audioTrack()) track->setFadeOut(seconds);
}

float AudioTrackItemModel::fadeInDuration() const {
    KYZUAudioTrack* track = audioTrack();
    return track ? static_cast<float>(track->fadeIn()) : 0.0f;
}

float AudioTrackItemModel::fadeOutDuration() const {
    KYZUAudioTrack* track = audioTrack();
    return track ? static_cast<float>(track->fadeOut()) : 0.0f;
}

void AudioTrackItemModel::setVolume(int percent) {
    if (KYZUAudioTrack* track = audioTrack()) track->setVolume(percent / 100.0f);
}

int AudioTrackItemModel::volume() const {
    KYZUAudioTrack* track = audioTrack();
    return track ? percentOf(track->volume()) : 0;
}

void AudioTrackItemModel::setSpeed(float speed) {
    KYZUAudioTrack* track = audioTrack();
    if (!track) return;
    ModelEditLock lock;
    track->setSpeed(speed);
}

float AudioTrackItemModel::speed() const {
    KYZUAudioTrack* track = audioTrack();
    return track ? track->speed() : 0.0f;
}

}  // namespace KYZUVideoEngine::Cutbench
