#include "editor/model/AssetTrackItemModel.h"

#include <QtDebug>

#include "Render/Edit/KYZUAudio.h"
#include "Render/Edit/KYZUEditManager.h"
#include "Render/Edit/KYZUMediaTrack.h"
#include "Render/Edit/KYZUResource.h"
#include "Render/Edit/KYZUSegmentPath.h"
#include "editor/helper/FileTypes.h"
#include "editor/helper/TrackContentType.h"
#include "editor/model/ItemMaskModel.h"
#include "editor/model/ModelEditLock.h"
#include "editor/model/ProjectModel.h"
#include "editor/model/ProjectTimeline.h"

namespace KYZUVideoEngine::Cutbench {

using KYEdit::KYZUMediaTrack;
using KYEdit::KYZUResource;

namespace {

constexpr double kStillSeconds = 6.0;
constexpr double kTransitionSeconds = 1.0;
constexpr double kSpeedCurveRange = 10.0;

}  // namespace

AssetTrackItemModel::AssetTrackItemModel(const QString& path, int startFrame)
    : TrackItemModel(path, TrackContentMedia, startFrame) {
    // Probing the file needs no lock: the preview keeps drawing meanwhile.
    const KYZUResource resource(KYEdit::KYZUResourceTypeMediaFile, enginePath(path));
    if (!resource.isValid()) {
        qWarning("AssetTrackItemModel: %s is no media the engine can read; the clip has no track",
                 qUtf8Printable(path));
        return;
    }
    ModelEditLock lock;
    KYEdit::KYZUEditManager* manager = lock.editManager();
    if (!manager) return;
    KYZUMediaTrack* track = isImageFile(path) ? manager->createMediaTrack(resource, kStillSeconds, nullptr)
                                              : manager->createMediaTrack(resource, nullptr);
    if (!track) return;
    setTrackId(track->uuid());
    mMask = std::make_unique<ItemMaskModel>(track);
    mDuration = track->duration();
    placeOnCanvas();
}

AssetTrackItemModel::AssetTrackItemModel(const AssetTrackItemModel& other)
    : AssetTrackItemModel(other, ModelEditLock()) {}

AssetTrackItemModel::AssetTrackItemModel(const AssetTrackItemModel& other, const ModelEditLock& /*hold*/)
    : TrackItemModel(other) {
    KYZUMediaTrack* track = mediaTrack();
    if (!track) return;
    // Without the transition the copy ends where the clip's own part ends,
    // as setTransition takes a transition off.
    const double overlap = other.transitionDuration();
    track->removeTransition();
    if (overlap > 0.0) {
        track->setDuration(track->duration() - overlap);
        mDuration = track->duration();
    }
    copyEffectsFrom(other);
    if (other.mMask) {
        mMask = std::make_unique<ItemMaskModel>(*other.mMask);
        mMask->bindTo(track);
    } else {
        mMask = std::make_unique<ItemMaskModel>(track);
    }
}

AssetTrackItemModel::~AssetTrackItemModel() {
    if (ProjectTimeline* timeline = ProjectModel::instance()->timeline())
        timeline->removeCoveringClipsFrom(this);
    mMask.reset();
}

KYZUMediaTrack* AssetTrackItemModel::mediaTrack() const {
    return dynamic_cast<KYZUMediaTrack*>(track());
}

bool AssetTrackItemModel::hasMask() const {
    return mMask && mMask->hasMask();
}

// Material of another size than the project's would show at its pixel size
// from the canvas origin, cut off or in a corner. A clip of the project's
// size comes out at scale 1 with its corner at the origin.
void AssetTrackItemModel::placeOnCanvas() {
    if (KYZUMediaTrack* track = mediaTrack()) track->fitToComposite(false, 0);
}

void AssetTrackItemModel::setDuration(double seconds) {
    KYZUMediaTrack* track = mediaTrack();
    if (!track) return;
    ModelEditLock lock;
    seconds += transitionDuration();
    track->setDuration(seconds);
    mDuration = track->duration();
    retimeOwnEffects();
}

void AssetTrackItemModel::setSpeed(float speed) {
    KYZUMediaTrack* track = mediaTrack();
    if (!track) return;
    ModelEditLock lock;
    const double formerEnd = ownEndTime();
    track->setSpeed(speed);
    mDuration = track->duration();
    mStart = track->startTime();
    mSourceDuration = track->resourceDuration();
    makeRoomAfter(formerEnd);
}

float AssetTrackItemModel::speed() const {
    KYZUMediaTrack* track = mediaTrack();
    return track ? static_cast<float>(track->speed()) : 1.0f;
}

void AssetTrackItemModel::setSpeedCurve(const QList<QList<QPointF>>& segments) {
    KYZUMediaTrack* track = mediaTrack();
    if (segments.isEmpty() || segments.front().isEmpty() || !track) return;
    KYEdit::KYZUSegmentPath curve;
    curve.moveTo(segments.front().front().x(), segments.front().front().y());
    for (const QList<QPointF>& segment : segments) {
        if (segment.size() < 4) continue;
        curve.bezierTo(segment[1].x(), segment[1].y(), segment[2].x(), segment[2].y(), segment[3].x(),
                       segment[3].y());
    }
    ModelEditLock lock;
    const double formerEnd = ownEndTime();
    track->setSpeedCurve(curve, kSpeedCurveRange);
    mDuration = track->duration();
    mStart = track->startTime();
    mSourceDuration = track->resourceDuration();
    makeRoomAfter(formerEnd);
}

double AssetTrackItemModel::ownEndTime() const {
    KYZUMediaTrack* track = mediaTrack();
    return track ? track->startTime() + track->duration() - transitionDuration() : endTime();
}

// Inside the edit's hold: no frame draws the clip grown over the next one.
void AssetTrackItemModel::makeRoomAfter(double formerEnd) {
    if (ProjectTimeline* timeline = ProjectModel::instance()->timeline())
        timeline->clipLengthened(this, formerEnd);
}

void AssetTrackItemModel::setFreezeTime(int frame) {
    KYZUMediaTrack* track = mediaTrack();
    if (!track) return;
    ModelEditLock lock;
    if (frame < 0) {
        track->cancelFreeze();
        return;
    }
    const double t = secondsOf(frame);
    // The track freezes the given seconds after its material's time 0,
    // which lies at the source start on the timeline.
    track->setFreezeTime(t - track->sourceStart());
}

bool AssetTrackItemModel::hasFreezeFrame() const {
    KYZUMediaTrack* track = mediaTrack();
    return track && track->isFrozen();
}

// The overlap the track had goes before the new one is added: the clip's
// own part keeps its length.
void AssetTrackItemModel::setTransition(const QString& packagePath) {
    KYZUMediaTrack* track = mediaTrack();
    if (!track) return;
    if (packagePath.isEmpty()) {
        ModelEditLock lock;
        const float old = transitionDuration();
        track->removeTransition();
        if (!track->hasTransition()) setDuration(mDuration - old);
        return;
    }
    const KYZUResource package(KYEdit::KYZUResourceTypeTransition, enginePath(packagePath));
    if (!package.isValid()) {
        qWarning("AssetTrackItemModel: %s is no transition package; the clip keeps its transition",
                 qUtf8Printable(packagePath));
        return;
    }
    ModelEditLock lock;
    const float old = transitionDuration();
    track->setTransition(package, kTransitionSeconds, nullptr);
    if (!track->hasTransition()) return;
    setDuration(mDuration - old);
}

// The package and the length go over as they are: the later clip plays at
// this clip's speed (it is a part of it), so the length means the same.
void AssetTrackItemModel::handTransitionTo(AssetTrackItemModel& later) {
    KYZUMediaTrack* track = mediaTrack();
    KYZUMediaTrack* other = later.mediaTrack();
    const KYZUResource* held = track && track->hasTransition() ? track->transitionResource() : nullptr;
    if (!held || !other) return;
    ModelEditLock lock;
    const KYZUResource package(*held);
    const double length = transitionDuration();
    setTransition(QString());
    const float old = later.transitionDuration();
    if (!other->setTransition(package, length, nullptr) || !other->hasTransition()) return;
    later.setDuration(later.mDuration - old);
}

bool AssetTrackItemModel::hasTransition() const {
    KYZUMediaTrack* track = mediaTrack();
    return track && track->hasTransition();
}

// The track keeps the transition in material time, as it keeps its own
// duration: a speed change or a curve changes its length on the timeline,
// so it is read from the track each time rather than kept.
float AssetTrackItemModel::transitionDuration() const {
    KYZUMediaTrack* track = mediaTrack();
    return track && track->hasTransition() ? static_cast<float>(track->transitionDuration()) : 0.0f;
}

void AssetTrackItemModel::setTransitionDuration(float seconds) {
    KYZUMediaTrack* track = mediaTrack();
    if (!track || !track->hasTransition()) return;
    ModelEditLock lock;
    const float old = transitionDuration();
    track->setTransitionDuration(seconds);
    setDuration(mDuration - old);
}

void AssetTrackItemModel::setVolume(int percent) {
    KYZUMediaTrack* track = mediaTrack();
    if (KYEdit::KYZUAudio* sound = track ? track->audio() : nullptr) sound->setVolume(percent / 100.0f);
}

int AssetTrackItemModel::volume() const {
    KYZUMediaTrack* track = mediaTrack();
    KYEdit::KYZUAudio* sound = track ? track->audio() : nullptr;
    return sound ? percentOf(sound->volume()) : 100;
}

}  // namespace KYZUVideoEngine::Cutbench
