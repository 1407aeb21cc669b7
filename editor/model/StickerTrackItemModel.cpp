/*
 * Builds an engine sticker track from a package, or clones one, and hangs an entrance, an exit and
 * a loop animation on it. The model holds no engine pointers: the track and each effect are looked
 * up again by uuid, so a clip whose track was never made answers null and its animation setters
 * leave the engine alone. The three role setters end in setAnimation, which opens the new package
 * before it touches the old animation.
 */
#include "editor/model/StickerTrackItemModel.h"

#include <vector>

#include <QtDebug>

#include "Render/Edit/KYZUEditManager.h"
#include "Render/Edit/KYZUResource.h"
#include "Render/Edit/KYZUStickerTrack.h"
#include "Render/Edit/KYZUTrackAnimationEffect.h"
#include "editor/helper/TrackContentType.h"
#include "editor/model/ModelEditLock.h"

namespace KYZUVideoEngine::Cutbench {

using KYEdit::KYZUStickerTrack;
using KYEdit::KYZUTrackAnimationEffect;

StickerTrackItemModel::StickerTrackItemModel(const QString& path, int startFrame, int durationFrames)
    : TrackItemModel(path, TrackContentSticker, startFrame) {
    const KYEdit::KYZUResource package(KYEdit::KYZUResourceTypeSticker, enginePath(path));
    if (!package.isValid()) {
        qWarning("StickerTrackItemModel: %s is no sticker package; the clip has no track",
                 qUtf8Printable(path));
        return;
    }
    ModelEditLock lock;
    KYEdit::KYZUEditManager* manager = lock.editManager();
    KYZUStickerTrack* track =
        manager ? manager->createStickerTrack(package, secondsOf(durationFrames), nullptr) : nullptr;
    if (!track) return;
    // The id comes first, since placeOnCanvas finds the track through it. The duration is read
    // back because the engine may settle on another than the one asked for.
    setTrackId(track->uuid());
    mDuration = track->duration();
    // Its picture is made by its first frame: centred at once, it is wholly in
    // sight once it shows.
    placeOnCanvas();
}

// The temporary lock lives until the delegated constructor has returned, so cloning the track and
// replacing its animations happen under one hold. The base class takes the lock again inside, so
// it has to nest.
StickerTrackItemModel::StickerTrackItemModel(const StickerTrackItemModel& other)
    : StickerTrackItemModel(other, ModelEditLock()) {}

StickerTrackItemModel::StickerTrackItemModel(const StickerTrackItemModel& other,
                                             const ModelEditLock& /*hold*/)
    : TrackItemModel(other) {
    KYZUStickerTrack* track = stickerTrack();
    if (!track) return;
    // Effects that came along with the cloned track have uuids this model does not know. They are
    // listed first and then removed, so that only the copies made below remain.
    std::vector<KYZUTrackAnimationEffect*> copied;
    track->trackAnimationEffects(copied);
    for (KYZUTrackAnimationEffect* effect : copied) track->removeTrackAnimationEffect(effect->uuid());
    for (const int which : {0, 1, 2}) {
        KYZUTrackAnimationEffect* source = other.animation(which);
        if (!source) continue;
        // A role whose copy fails gets no id, so the clone simply has no animation there.
        if (KYZUTrackAnimationEffect* copy = track->addTrackAnimationEffectCopy(source, -1, nullptr)) {
            mAnimations.of(which) = copy->uuid();
        }
    }
}

KYZUStickerTrack* StickerTrackItemModel::stickerTrack() const {
    return dynamic_cast<KYZUStickerTrack*>(track());
}

KYZUTrackAnimationEffect* StickerTrackItemModel::animation(int which) const {
    const std::string& id = mAnimations.of(which);
    KYZUStickerTrack* track = stickerTrack();
    return track && !id.empty() ? track->trackAnimationEffect(id) : nullptr;
}

KYZUTrackAnimationEffect* StickerTrackItemModel::entranceAnimation() const {
    return animation(0);
}

KYZUTrackAnimationEffect* StickerTrackItemModel::exitAnimation() const {
    return animation(1);
}

KYZUTrackAnimationEffect* StickerTrackItemModel::loopAnimation() const {
    return animation(2);
}

void StickerTrackItemModel::setEntranceAnimation(const QString& packagePath) {
    setAnimation(packagePath, 0);
}

void StickerTrackItemModel::setExitAnimation(const QString& packagePath) {
    setAnimation(packagePath, 1);
}

void StickerTrackItemModel::setLoopAnimation(const QString& packagePath) {
    setAnimation(packagePath, 2);
}

void StickerTrackItemModel::setAnimation(const QString& packagePath, int which) {
    std::string& id = mAnimations.of(which);
    KYZUTrackAnimationEffect* existing = animation(which);
    KYZUStickerTrack* track = stickerTrack();
    if (packagePath.isEmpty()) {
        if (existing && track) {
            ModelEditLock lock;
            track->removeTrackAnimationEffect(existing->uuid());
        }
        id.clear();
        return;
    }
    const KYEdit::KYZUResource package(KYEdit::KYZUResourceTypeTrackAnimation, enginePath(packagePath));
    if (!package.isValid()) {
        qWarning("StickerTrackItemModel: %s is no track animation package; the clip keeps its animation",
                 qUtf8Printable(packagePath));
        return;
    }
    if (!track) return;
    ModelEditLock lock;
    // The old effect goes only now that the package has proved readable. The id is cleared before
    // the new effect is added: if adding fails, the role is empty and does not name a removed
    // effect.
    if (existing) track->removeTrackAnimationEffect(existing->uuid());
    id.clear();
    KYZUTrackAnimationEffect* effect =
        track->addTrackAnimationEffect(package, animationSeconds(mDuration), -1, nullptr);
    if (!effect) return;
    const AnimationRole role = animationRoleOf(which);
    effect->setFollowType(role.followType);
    effect->setExtendType(role.extendType);
    id = effect->uuid();
}

// Does nothing for a role without an animation; the seconds go to the engine as given, without the
// limit setAnimation uses.
void StickerTrackItemModel::setAnimationDuration(double seconds, int which) {
    if (KYZUTrackAnimationEffect* effect = animation(which)) effect->setDuration(seconds);
}

}  // namespace KYZUVideoEngine::Cutbench
