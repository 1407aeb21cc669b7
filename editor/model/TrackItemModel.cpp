/*
 * Ties a clip on the timeline to an engine track: it clones, moves, trims, groups and transforms
 * the track and deletes it with the model. The track is found by uuid at each use, and times the
 * engine may adjust are read back into the model after each write. Time changes run under the
 * engine lock, which nests, since trimming calls the other setters while holding it. Transform
 * setters write a static value until the property has key frames, and from then on change a key.
 */
#include "editor/model/TrackItemModel.h"

#include <cmath>

#include "Render/Edit/KYZUEditManager.h"
#include "Render/Edit/KYZUMediaTrack.h"
#include "Render/Edit/KYZURenderTrack.h"
#include "Render/Edit/KYZUTrackGroup.h"
#include "Render/Edit/KYZUVariant.h"
#include "editor/helper/TrackContentType.h"
#include "editor/model/KeyFrameKeys.h"
#include "editor/model/ModelEditLock.h"
#include "editor/model/ProjectModel.h"
#include "editor/model/ProjectTimeline.h"

namespace KYZUVideoEngine::Cutbench {

using KYEdit::KYZURenderTrack;
using KYEdit::KYZUVariant;
using KYEdit::KYZUVec2;

namespace {

// The engine's property numbers. The key-frame edits elsewhere in this class loop over 0 to 3, so
// another property would have to extend their count too.
constexpr int kOpacity = 0;
constexpr int kPosition = 1;
constexpr int kScale = 2;
constexpr int kRotation = 3;

}  // namespace

TrackItemModel::TrackItemModel(const QString& path, int kind, int startFrame) : ItemModel(path, kind) {
    mStart = secondsOf(startFrame);
}

// The track id is deliberately left out of the copied members: with the source's id, both
// destructors would delete the same track. Until a clone is listed in the group, this model has no
// track.
TrackItemModel::TrackItemModel(const TrackItemModel& other)
    : ItemModel(other), mGroupId(other.mGroupId), mPlacedByUser(other.mPlacedByUser) {
    ModelEditLock lock;
    KYEdit::KYZUEditManager* manager = lock.editManager();
    KYEdit::KYZUTrack* clone = manager && other.track() ? manager->cloneTrack(other.track()) : nullptr;
    if (!clone) return;
    KYEdit::KYZUTrackGroup* group = trackGroup();
    if (!group) {
        // A clone that no group lists would stay in the project, undrawn
        // and unreachable, and be written with it.
        manager->deleteTrack(clone->uuid());
        return;
    }
    mTrackId = clone->uuid();
    group->addTrack(clone, mStart);
}

TrackItemModel::~TrackItemModel() {
    if (!track()) return;
    ModelEditLock lock;
    if (KYEdit::KYZUEditManager* manager = lock.editManager()) manager->deleteTrack(mTrackId);
}

// Looked up afresh each time, so a track deleted elsewhere gives null and not a dangling pointer.
// Null also covers no open project, no id yet and a track that is not a render track.
KYZURenderTrack* TrackItemModel::track() const {
    KYEdit::KYZUEditManager* manager = ProjectModel::instance()->editManager();
    if (!manager || mTrackId.empty()) return nullptr;
    return dynamic_cast<KYZURenderTrack*>(manager->track(mTrackId));
}

KYEdit::KYZUTrackGroup* TrackItemModel::trackGroup() const {
    KYEdit::KYZUEditManager* manager = ProjectModel::instance()->editManager();
    if (!manager || mGroupId.empty()) return nullptr;
    return manager->group(mGroupId);
}

QString TrackItemModel::trackUuid() const {
    return QString::fromStdString(mTrackId);
}

std::string TrackItemModel::groupUuid() const {
    return mGroupId;
}

double TrackItemModel::trackSpeed() const {
    auto* media = dynamic_cast<KYEdit::KYZUMediaTrack*>(track());
    // Tracks other than media tracks, and a missing track, count as normal speed, so their keys
    // are converted at 1.0.
    return media ? media->speed() : 1.0;
}

// ---- times ----

void TrackItemModel::setStartTime(double seconds) {
    if (!track()) return;
    ModelEditLock lock;
    KYZURenderTrack* t = track();
    t->setStartTime(seconds);
    // The engine may place the track elsewhere than asked, so its answer is what the model keeps.
    // The effects are refreshed afterwards, when the new time is in place.
    mStart = t->startTime();
    refreshAppliedEffects();
}

void TrackItemModel::setDuration(double seconds) {
    if (!track()) return;
    ModelEditLock lock;
    KYZURenderTrack* t = track();
    t->setDuration(seconds);
    mDuration = t->duration();
    refreshAppliedEffects();
}

void TrackItemModel::setSourceOffset(double seconds) {
    if (!track()) return;
    ModelEditLock lock;
    KYZURenderTrack* t = track();
    t->setOffset(seconds);
    mSourceOffset = t->offset();
    // The engine keeps the material's time 0 and moves the visible start.
    mStart = t->startTime();
}

void TrackItemModel::setStartFrame(int frames) {
    setStartTime(secondsOf(frames));
}

void TrackItemModel::setDurationFrames(int frames) {
    setDuration(secondsOf(frames));
}

void TrackItemModel::trimStartFrames(int frames) {
    trimStartTo(secondsOf(frames));
}

void TrackItemModel::setSourceOffsetFrames(int frames) {
    setSourceOffset(secondsOf(frames));
}

// Moves the visible start while aiming to keep the end. For a clip from 2 s to 6 s with offset 1 s
// in a 10 s source, trimming to 3 s gives duration 3 s and offset 2 s. The new duration and offset
// are computed before any setter runs, because setSourceOffset rewrites mStart.
void TrackItemModel::trimStartTo(double seconds) {
    if (!track()) return;
    ModelEditLock lock;
    const double newDuration = endTime() - seconds;
    if (mSourceDuration <= 0.0) {
        setDuration(newDuration);
    } else if (mSourceDuration > newDuration) {
        double offset = mSourceOffset + (seconds - mStart);
        // Whole passes of the source are taken off, so a looping clip stays at the same picture:
        // offset 9.5 s in a 4 s source loses 2 passes and becomes 1.5 s.
        if (offset > mSourceDuration) offset -= static_cast<int>(offset / mSourceDuration) * mSourceDuration;
        // Pulling the start left past the source's beginning would give a negative offset; the
        // source then starts at 0.
        if (offset < 0.0) offset = 0.0;
        setSourceOffset(offset);
        setDuration(newDuration);
    } else {
        // The clip now spans at least the whole source, so it plays from the source's start. A
        // limited clip stops at the source's length: asked for 5 s of a 4 s source, it gets 4 s.
        mSourceOffset = 0.0;
        setSourceOffsetFrames(0);
        setDuration(mDurationLimited ? mSourceDuration : newDuration);
    }
    // Comes last, since changing the offset moved the start.
    setStartTime(seconds);
}

void TrackItemModel::syncTimesFromTrack() {
    KYZURenderTrack* t = track();
    if (!t) return;
    mStart = t->startTime();
    mDuration = t->duration();
}

// ---- group ----

void TrackItemModel::setGroupUuid(const std::string& id) {
    if (id == mGroupId) return;
    // Stored even without a track, and before trackGroup() is called, which must find the new
    // group.
    mGroupId = id;
    if (!track() || !trackGroup()) return;
    ModelEditLock lock;
    if (trackGroup()->addTrack(track(), mStart)) {
        // Trimming to its own start writes the clip's times to the track again after the move.
        trimStartTo(mStart);
    } else {
        mStart = track()->startTime();
    }
}

void TrackItemModel::setEnabled(bool on) {
    KYZURenderTrack* t = track();
    KYEdit::KYZUTrackGroup* group = trackGroup();
    if (!t || !group) return;
    mEnabled = on;
    ModelEditLock lock;
    if (on) {
        group->addTrack(t, mStart);
    } else {
        // The track leaves the group but its uuid is kept, so enabling can add it back at mStart.
        group->removeTrack(t->uuid());
    }
}

void TrackItemModel::refreshAppliedEffects() {
    if (mKind != TrackContentMedia) return;
    if (ProjectTimeline* timeline = ProjectModel::instance()->timeline())
        timeline->applyCoveringClipsTo(this);
}

// ---- transform ----

float TrackItemModel::opacity() const {
    KYZURenderTrack* t = track();
    return t ? t->opacity() : 0.0f;
}

float TrackItemModel::rotation() const {
    KYZURenderTrack* t = track();
    return t ? t->rotation() : 0.0f;
}

QPointF TrackItemModel::scale() const {
    KYZURenderTrack* t = track();
    if (!t) return QPointF(1, 1);
    const KYZUVec2 s = t->scale();
    return QPointF(s.x, s.y);
}

QSize TrackItemModel::size() const {
    KYZURenderTrack* t = track();
    return t ? QSize(t->width(), t->height()) : QSize(0, 0);
}

QPointF TrackItemModel::centerOffset() const {
    KYZURenderTrack* t = track();
    if (!t) return QPointF(0, 0);
    return QPointF(t->width() / 2.0f, t->height() / 2.0f);
}

QPointF TrackItemModel::position() const {
    KYZURenderTrack* t = track();
    if (!t) return QPointF(0, 0);
    const KYZUVec2 centre = t->position();
    const QPointF half = centerOffset();
    // The engine stores the centre, the editor uses the top-left corner. A 640 by 360 track
    // centred at (960, 540) is at (640, 360) here; scale plays no part.
    return QPointF(centre.x - static_cast<float>(half.x()), centre.y - static_cast<float>(half.y()));
}

void TrackItemModel::placeOnCanvas() {
    KYZURenderTrack* t = track();
    if (!t) return;
    // The track's position is its centre, whatever its size: a track whose
    // picture is made by its first frame (a sticker, a text) is centred too.
    const ProjectModel& project = *ProjectModel::instance();
    // Written straight to the track and not through setPosition, which would mark the clip as
    // placed by the user.
    t->setPosition(project.editWidth() / 2.0f, project.editHeight() / 2.0f);
    t->setScale(1.0f, 1.0f);
    t->setRotation(0.0f);
}

bool TrackItemModel::isPlacedByUser() const {
    if (mPlacedByUser) return true;
    KYZURenderTrack* t = track();
    // Opacity keys do not count, as they move nothing.
    return t && (t->keyframeCount(kPosition) > 0 || t->keyframeCount(kScale) > 0 ||
                 t->keyframeCount(kRotation) > 0);
}

// With keys at 0, 1000 and 2000 ms and the playhead at 1200, the value goes to the key at 2000,
// the next one. Past the last key the timeline is asked to add one at the playhead; if it cannot,
// the value is dropped.
template <class Value, class SetStatic>
void TrackItemModel::setKeyFramed(int property, const Value& value, SetStatic setStatic) {
    KYZURenderTrack* t = track();
    if (!t) return;
    if (t->keyframeCount(property) == 0) {
        setStatic(*t);
        return;
    }
    int key = nextKeyFrameTime();
    if (key < 0) {
        ProjectTimeline* timeline = ProjectModel::instance()->timeline();
        key = timeline ? timeline->addKeyFrameAtCurrentTime() : -1;
    }
    if (key >= 0) setKeyFrameValue(property, key, KYZUVariant(value));
}

void TrackItemModel::setOpacity(float opacity) {
    setKeyFramed(kOpacity, opacity, [&](KYZURenderTrack& t) { t.setOpacity(opacity); });
}

void TrackItemModel::setRotation(float degrees) {
    mPlacedByUser = true;
    setKeyFramed(kRotation, degrees, [&](KYZURenderTrack& t) { t.setRotation(degrees); });
}

void TrackItemModel::setScale(QPointF scale) {
    mPlacedByUser = true;
    const KYZUVec2 value{static_cast<float>(scale.x()), static_cast<float>(scale.y())};
    setKeyFramed(kScale, value, [&](KYZURenderTrack& t) { t.setScale(value.x, value.y); });
}

void TrackItemModel::setPosition(QPointF topLeft) {
    mPlacedByUser = true;
    const QPointF half = centerOffset();
    const KYZUVec2 centre{static_cast<float>(topLeft.x() + half.x()),
                          static_cast<float>(topLeft.y() + half.y())};
    setKeyFramed(kPosition, centre, [&](KYZURenderTrack& t) { t.setPosition(centre.x, centre.y); });
}

void TrackItemModel::setPositionX(float x) {
    // Both coordinates are written, the other one with its present value, because position is a
    // single property with shared keys.
    setPosition(QPointF(x, position().y()));
}

void TrackItemModel::setPositionY(float y) {
    setPosition(QPointF(position().x(), y));
}

// ---- key frames ----

bool TrackItemModel::hasKeyFrames() const {
    KYZURenderTrack* t = track();
    // A single key holds one place and makes no motion, so two are needed.
    return t && t->keyframes(kPosition).size() > 1;
}

int TrackItemModel::nextKeyFrameTime() const {
    KYZURenderTrack* t = track();
    if (!t) return -1;
    // The playhead is turned into time within the track: frame 45 at 30 fps is 1.5 s, and with a
    // source start of 1 s that is 500 ms.
    const double seconds =
        static_cast<double>(ProjectModel::instance()->currentFrame()) / ProjectModel::instance()->fps();
    // Keys are whole milliseconds, as the timeline writes them from this
    // same time truncated; a hair of rounding must not pass one by.
    const double from = std::trunc((seconds - t->sourceStart()) * 1000.0 + 1e-6);
    const double speed = trackSpeed();
    // Only position keys are searched, standing for all properties because writeKeyFrame keys the
    // four together. They come in ascending order, so the first match is the nearest; keys are
    // compared at the clip's present speed.
    for (const auto& entry : t->keyframes(kPosition)) {
        const int64_t ms = timelineMsOfKey(entry.first, speed);
        if (static_cast<double>(ms) >= from) return static_cast<int>(ms);
    }
    return -1;
}

void TrackItemModel::writeKeyFrame(int timeMs) {
    KYZURenderTrack* t = track();
    if (!t) return;
    const auto linear = KYEdit::KYZUProgressInterpolatorLinear;
    // All four properties are keyed at one time with their current values, so a later edit of any
    // of them finds its key at the time that the position keys give.
    t->addKeyframe(kOpacity, timeMs, KYZUVariant(t->opacity()), linear);
    t->addKeyframe(kPosition, timeMs, KYZUVariant(t->position()), linear);
    t->addKeyframe(kRotation, timeMs, KYZUVariant(t->rotation()), linear);
    t->addKeyframe(kScale, timeMs, KYZUVariant(t->scale()), linear);
}

}  // namespace KYZUVideoEngine::Cutbench
