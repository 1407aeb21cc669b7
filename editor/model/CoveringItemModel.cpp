/*
 * Spreads one package effect over the media clips that a filter or effect clip overlaps, and keeps
 * it in step as either side changes. Changes of time, switch or package end in applyToAll, which
 * runs applyToClip on each media clip; that method alone decides whether an effect is added,
 * re-timed or taken off. mApplied records what was put on which track, and the two template ids
 * name the effect that further copies are made from. Subclasses supply the operations for their
 * kind of effect, while the timing and bookkeeping stay here.
 */
#include "editor/model/CoveringItemModel.h"

#include <algorithm>
#include <optional>

#include <QtDebug>

#include "Render/Edit/KYZUBaseEffect.h"
#include "Render/Edit/KYZUEditManager.h"
#include "Render/Edit/KYZURenderTrack.h"
#include "Render/Edit/KYZUResource.h"
#include "editor/model/ModelEditLock.h"
#include "editor/model/ProjectModel.h"
#include "editor/model/ProjectTimeline.h"
#include "editor/model/TrackItemModel.h"

namespace KYZUVideoEngine::Cutbench {

using KYEdit::KYZUBaseEffect;
using KYEdit::KYZURenderTrack;

namespace {

// Null for a null clip, for a clip that is not a visual one and for a visual clip whose track is
// gone.
KYZURenderTrack* trackOfClip(ItemModel* clip) {
    auto* visual = dynamic_cast<TrackItemModel*>(clip);
    return visual ? visual->track() : nullptr;
}

}  // namespace

CoveringItemModel::CoveringItemModel(const QString& path, int kind, int startFrame, int durationFrames)
    : ItemModel(path, kind) {
    mStart = secondsOf(startFrame);
    mDuration = secondsOf(durationFrames);
}

// The applied effects and the template ids are left empty on purpose: they name effects the other
// clip put there, and sharing them would let one clip remove the other's.
CoveringItemModel::CoveringItemModel(const CoveringItemModel& other) : ItemModel(other) {}

// ---- times ----

void CoveringItemModel::setStartTime(double seconds) {
    mStart = seconds;
    applyToAll();
}

void CoveringItemModel::setDuration(double seconds) {
    mDuration = seconds;
    applyToAll();
}

void CoveringItemModel::trimStartTo(double seconds) {
    const double end = endTime();
    // A start at or past the end is ignored, so the duration stays positive. The negated form also
    // rejects NaN. Example: a clip from 2 to 8 trimmed to 5 keeps its end and gets duration 3.
    if (!(seconds < end)) return;
    mDuration = end - seconds;
    mStart = seconds;
    applyToAll();
}

void CoveringItemModel::setSourceOffset(double /*seconds*/) {}

void CoveringItemModel::setSourceOffsetFrames(int /*frames*/) {}

void CoveringItemModel::setStartFrame(int frames) {
    setStartTime(secondsOf(frames));
}

void CoveringItemModel::setDurationFrames(int frames) {
    setDuration(secondsOf(frames));
}

void CoveringItemModel::trimStartFrames(int frames) {
    trimStartTo(secondsOf(frames));
}

void CoveringItemModel::setEnabled(bool on) {
    // Set before the branch, since applyToAll does nothing while the clip is disabled.
    mEnabled = on;
    if (on) {
        applyToAll();
    } else {
        removeFromAll();
    }
}

void CoveringItemModel::setPath(const QString& packagePath) {
    mPath = packagePath;
    // Held over both steps so that no frame is drawn with the old package gone and the new one not
    // yet laid. The calls below take the same lock again inside this hold. removeFromAll also
    // drops the template, which makes applyToAll load from the new path.
    ModelEditLock lock;
    removeFromAll();
    applyToAll();
}

// ---- covering ----

bool CoveringItemModel::overlaps(ItemModel* mediaClip) const {
    if (!mediaClip) return false;
    // Spans that only touch do not overlap: for 0 to 4 and 4 to 6 the test is 4 < 4.
    return std::max(mediaClip->startTime(), mStart) < std::min(mediaClip->endTime(), endTime());
}

bool CoveringItemModel::isAppliedTo(KYZURenderTrack* track) const {
    return track && mApplied.count(track->uuid()) != 0;
}

void CoveringItemModel::applyToAll() {
    if (!mEnabled) return;
    const ProjectTimeline* timeline = ProjectModel::instance()->timeline();
    if (!timeline) return;
    const auto mediaClips = timeline->mediaClipModels();
    if (mediaClips.empty()) return;
    ModelEditLock lock;
    // Clips outside the span are visited too, because applyToClip is what takes the effect off a
    // clip that is no longer covered.
    for (ItemModel* mediaClip : mediaClips) applyToClip(mediaClip);
}

void CoveringItemModel::applyToClip(ItemModel* mediaClip) {
    if (!mEnabled) return;
    KYZURenderTrack* track = trackOfClip(mediaClip);
    if (!track) return;
    ModelEditLock lock;
    const double s = mediaClip->startTime();
    // Example: a media clip from 10 to 20 under a covering clip from 15 to 25 gives length 5 and
    // offset 5; under one from 8 to 12 it gives length 2 and offset 0.
    const double length = std::min(mediaClip->endTime(), endTime()) - std::max(s, mStart);
    const double offset = std::max(s, mStart) - s;
    if (!(length > 0.0)) {
        removeFrom(mediaClip);
        return;
    }
    const std::string trackId = track->uuid();
    const auto found = mApplied.find(trackId);
    KYZUBaseEffect* applied = found == mApplied.end() ? nullptr : findOn(*track, found->second);
    // The track is still there but the effect is not, so the entry is dropped and the clip is
    // treated as not yet covered.
    if (found != mApplied.end() && !applied) mApplied.erase(found);
    KYZUBaseEffect* source = templateEffectOf();
    if (applied && !source) {
        // The template went with another clip: this clip's effect takes its
        // place, so the package is not laid on the track a second time.
        mTemplateEffectId = applied->uuid();
        mTemplateTrackId = trackId;
    }
    if (applied) {
        place(*applied, offset, length);
        applyValue(*applied);
    } else if (source) {
        // A copy of the template avoids loading the package again; the copy is timed to this
        // clip's own overlap and given the current value.
        KYZUBaseEffect* copy = addCopy(*track, *source);
        if (!copy) return;
        place(*copy, offset, length);
        applyValue(*copy);
        mApplied[trackId] = copy->uuid();
    } else {
        placeFromPackage(*track, offset, length);
    }
}

void CoveringItemModel::placeFromPackage(KYZURenderTrack& track, double offset, double length) {
    const KYEdit::KYZUResource package(static_cast<KYEdit::KYZUResourceType>(packageType()),
                                       enginePath(mPath));
    // Nothing is recorded on failure here or below, so the next apply tries the package again.
    if (!package.isValid()) {
        qWarning("CoveringItemModel: %s is no package of type %d; the clip covers nothing",
                 qUtf8Printable(mPath), packageType());
        return;
    }
    KYZUBaseEffect* effect = addFromPackage(track, package, length);
    if (!effect) return;
    place(*effect, offset, length);
    prepareTemplate(*effect);
    applyValue(*effect);
    // From here on further clips are covered by copies of this effect. The entry for this track is
    // free at this point, because applyToClip has already erased a stale one and emplace would not
    // overwrite it.
    mTemplateEffectId = effect->uuid();
    mTemplateTrackId = track.uuid();
    mApplied.emplace(track.uuid(), effect->uuid());
}

void CoveringItemModel::place(KYZUBaseEffect& effect, double offset, double length) {
    effect.setStartTime(offset);
    effect.setDuration(length);
}

void CoveringItemModel::removeFrom(ItemModel* mediaClip) {
    KYZURenderTrack* track = trackOfClip(mediaClip);
    if (!track) return;
    const auto found = mApplied.find(track->uuid());
    if (found == mApplied.end()) return;
    ModelEditLock lock;
    // Copied, not referenced, because the erase below destroys the stored string while removeOn
    // still needs it.
    const std::string uuid = found->second;
    // Without a template id the next applyToClip picks a new template, either from an effect
    // already on its clip or from the package.
    if (!mTemplateEffectId.empty() && uuid == mTemplateEffectId) mTemplateEffectId.clear();
    mApplied.erase(found);
    removeOn(*track, uuid);
}

void CoveringItemModel::removeFromAll() {
    std::optional<ModelEditLock> lock;
    if (!mApplied.empty()) lock.emplace();
    for (const auto& [trackId, uuid] : mApplied) {
        // Tracks that have gone are skipped; their entries go with the clear below.
        if (KYZURenderTrack* track = trackOf(trackId)) removeOn(*track, uuid);
    }
    mApplied.clear();
    mTemplateEffectId.clear();
    mTemplateTrackId.clear();
}

KYZUBaseEffect* CoveringItemModel::templateEffectOf() const {
    // The effect id decides whether there is a template, so a track id left behind by removeFrom
    // is not used.
    if (mTemplateEffectId.empty()) return nullptr;
    KYZURenderTrack* track = trackOf(mTemplateTrackId);
    return track ? findOn(*track, mTemplateEffectId) : nullptr;
}

void CoveringItemModel::applyValueToAll() {
    for (const auto& [trackId, uuid] : mApplied) {
        KYZURenderTrack* track = trackOf(trackId);
        // Effects that have gone are passed over and their entries stay; applyToClip erases them
        // later.
        if (KYZUBaseEffect* effect = track ? findOn(*track, uuid) : nullptr) applyValue(*effect);
    }
}

KYZURenderTrack* CoveringItemModel::trackOf(const std::string& trackId) const {
    KYEdit::KYZUEditManager* manager = ProjectModel::instance()->editManager();
    if (!manager || trackId.empty()) return nullptr;
    return dynamic_cast<KYZURenderTrack*>(manager->track(trackId));
}

}  // namespace KYZUVideoEngine::Cutbench
