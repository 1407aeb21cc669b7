// The media clip's own effects: its colour adjustment, filter, video effect
// and entrance, exit and loop animations, each found on the track by the
// uuid the model keeps. Laying, replacing and taking one off is one hold of
// the engine lock, so that no frame draws the clip between the old effect
// and the new one; their values take none.
#include <vector>

#include <QtDebug>

#include "Render/Edit/KYZUAnimationEffect.h"
#include "Render/Edit/KYZUFilterEffect.h"
#include "Render/Edit/KYZUGenericEffect.h"
#include "Render/Edit/KYZUMediaTrack.h"
#include "Render/Edit/KYZUResource.h"
#include "Render/Edit/KYZUVideoEffect.h"
#include "editor/model/AssetTrackItemModel.h"
#include "editor/model/ModelEditLock.h"

namespace KYZUVideoEngine::Cutbench {

using KYEdit::KYZUAnimationEffect;
using KYEdit::KYZUBaseEffect;
using KYEdit::KYZUFilterEffect;
using KYEdit::KYZUGenericEffect;
using KYEdit::KYZURenderTrack;
using KYEdit::KYZUResource;
using KYEdit::KYZUVariant;
using KYEdit::KYZUVideoEffect;

namespace {

// The generic effect type of the colour adjustment, used to lay it and to recognise it again in
// copyEffectsFrom.
constexpr int kColorAdjustment = 0;
// The position is the key that colorValue and setColorValue take: 0 is brightness, 2 saturation, 8
// cct. Reordering the names would change what callers' keys mean.
constexpr const char* kColorKeys[] = {"brightness", "contrast", "saturation", "sharpen", "highlight",
                                      "shadow",     "exposure", "hue",        "cct"};
constexpr int kColorKeyCount = sizeof(kColorKeys) / sizeof(kColorKeys[0]);

}  // namespace

// ---- colour ----

KYZUGenericEffect* AssetTrackItemModel::colorEffect() {
    // The effect is laid on first use, so even a reader such as colorValue can add it to the
    // track. Later calls look it up by the stored uuid and take no lock.
    KYZURenderTrack* t = track();
    if (!t) return nullptr;
    if (!mColorEffectId.empty()) return t->genericEffect(mColorEffectId);
    ModelEditLock lock;
    KYZUGenericEffect* effect = t->addGenericEffect(kColorAdjustment, mDuration, -1, nullptr);
    if (effect) mColorEffectId = effect->uuid();
    return effect;
}

KYZUVariant AssetTrackItemModel::colorAttribute(const std::string& name) {
    KYZUGenericEffect* effect = colorEffect();
    KYZUVariant value;
    if (effect && effect->attribute(name, value)) return value;
    return KYZUVariant(0);
}

int AssetTrackItemModel::colorValue(int key) {
    // A key out of range returns before colorEffect is called, so it lays nothing.
    if (key < 0 || key >= kColorKeyCount) return 0;
    return percentOf(colorAttribute(kColorKeys[key]).getFloat());
}

void AssetTrackItemModel::setColorValue(int key, int percent) {
    KYZUGenericEffect* effect = colorEffect();
    if (!effect || key < 0 || key >= kColorKeyCount) return;
    // Percent is stored as a fraction and is not clamped here: key 2 with 35 writes 0.35 to
    // saturation, and -50 would write -0.5.
    effect->setFloatAttribute(kColorKeys[key], percent / 100.0f);
}

// ---- filter ----

KYZUFilterEffect* AssetTrackItemModel::filterEffect() const {
    KYZURenderTrack* t = track();
    return t && !mFilterId.empty() ? t->filterEffect(mFilterId) : nullptr;
}

void AssetTrackItemModel::setFilter(const QString& packagePath) {
    KYZURenderTrack* t = track();
    if (!t) return;
    KYZUResource package;
    if (!packagePath.isEmpty()) {
        package = KYZUResource(KYEdit::KYZUResourceTypeFilter, enginePath(packagePath));
        // The package is checked before the lock is taken and before anything is removed, which is
        // how a bad path leaves the old filter in place. An empty path skips the check and means
        // removal.
        if (!package.isValid()) {
            qWarning("AssetTrackItemModel: %s is no filter package; the clip keeps its filter",
                     qUtf8Printable(packagePath));
            return;
        }
    }
    ModelEditLock lock;
    if (filterEffect()) t->removeFilterEffect(mFilterId);
    // Cleared before the new filter is laid, so if laying fails the model names no filter and
    // filterIntensity answers 100.
    mFilterId.clear();
    if (packagePath.isEmpty()) return;
    if (KYZUFilterEffect* filter = t->addFilterEffect(package, mDuration, -1, nullptr))
        mFilterId = filter->uuid();
}

int AssetTrackItemModel::filterIntensity() const {
    KYZUFilterEffect* filter = filterEffect();
    return filter ? percentOf(filter->alpha()) : 100;
}

void AssetTrackItemModel::setFilterIntensity(int percent) {
    if (KYZUFilterEffect* filter = filterEffect()) filter->setAlpha(percent / 100.0f);
}

// ---- video effect ----

KYZUBaseEffect* AssetTrackItemModel::videoEffect() const {
    KYZURenderTrack* t = track();
    return t && !mVideoEffectId.empty() ? t->videoEffect(mVideoEffectId) : nullptr;
}

void AssetTrackItemModel::setVideoEffect(const QString& packagePath) {
    KYZURenderTrack* t = track();
    if (!t) return;
    // videoEffect gives the base type, while the package comparison below needs resource(); the
    // cast of a null pointer is null, so a clip without an effect passes through.
    auto* current = dynamic_cast<KYZUVideoEffect*>(videoEffect());
    if (packagePath.isEmpty()) {
        // The id stays; it finds nothing from now on.
        if (!current) return;
        ModelEditLock lock;
        t->removeVideoEffect(current->uuid());
        return;
    }
    const std::string path = enginePath(packagePath);
    // Choosing the package that is already on the clip keeps the existing effect object instead of
    // laying a new one.
    if (current && current->resource() && current->resource()->resourcePath() == path) return;
    const KYZUResource package(KYEdit::KYZUResourceTypeVideoEffect, path);
    if (!package.isValid()) {
        qWarning("AssetTrackItemModel: %s is no video effect package; the clip keeps its effect",
                 qUtf8Printable(packagePath));
        return;
    }
    ModelEditLock lock;
    // Removal and laying share one lock. The stored uuid is replaced only when the new effect was
    // laid.
    if (current) t->removeVideoEffect(current->uuid());
    if (KYZUVideoEffect* effect = t->addVideoEffect(package, mDuration, -1, nullptr)) {
        mVideoEffectId = effect->uuid();
    }
}

// ---- animations ----

KYZUAnimationEffect* AssetTrackItemModel::animation(int which) const {
    const std::string& id = mAnimations.of(which);
    KYZURenderTrack* t = track();
    return t && !id.empty() ? t->animationEffect(id) : nullptr;
}

KYZUAnimationEffect* AssetTrackItemModel::entranceAnimation() const {
    return animation(0);
}

KYZUAnimationEffect* AssetTrackItemModel::exitAnimation() const {
    return animation(1);
}

KYZUAnimationEffect* AssetTrackItemModel::loopAnimation() const {
    return animation(2);
}

void AssetTrackItemModel::setEntranceAnimation(const QString& packagePath) {
    setAnimation(packagePath, 0);
}

void AssetTrackItemModel::setExitAnimation(const QString& packagePath) {
    setAnimation(packagePath, 1);
}

void AssetTrackItemModel::setLoopAnimation(const QString& packagePath) {
    setAnimation(packagePath, 2);
}

void AssetTrackItemModel::setAnimation(const QString& packagePath, int which) {
    // A reference into the model's own slot, so clearing or assigning it below changes what
    // animation(which) finds. The existing effect must therefore be looked up before the id is
    // cleared.
    std::string& id = mAnimations.of(which);
    KYZUAnimationEffect* existing = animation(which);
    KYZURenderTrack* t = track();
    if (packagePath.isEmpty()) {
        if (existing && t) {
            ModelEditLock lock;
            t->removeAnimationEffect(existing->uuid());
        }
        id.clear();
        return;
    }
    const KYZUResource package(KYEdit::KYZUResourceTypeAnimation, enginePath(packagePath));
    if (!package.isValid()) {
        qWarning("AssetTrackItemModel: %s is no animation package; the clip keeps its animation",
                 qUtf8Printable(packagePath));
        return;
    }
    if (!t) return;
    ModelEditLock lock;
    if (existing) t->removeAnimationEffect(existing->uuid());
    id.clear();
    // The length comes from the clip: 2.4 seconds give 0.8, and 6 seconds give 1 because of the
    // limit. The same call serves all three roles, and the types set next make them differ.
    KYZUAnimationEffect* effect = t->addAnimationEffect(package, animationSeconds(mDuration), -1, nullptr);
    if (!effect) return;
    // Set under the same lock as the laying, so no frame shows the animation without its
    // anchoring. An exit (1) gets follow type 2 and extend type 2, a loop 3 and 0.
    const AnimationRole role = animationRoleOf(which);
    effect->setFollowType(role.followType);
    effect->setExtendType(role.extendType);
    id = effect->uuid();
}

void AssetTrackItemModel::setAnimationDuration(double seconds, int which) {
    // The seconds are passed on as given, without the limit that applies when the animation is
    // laid; an empty role ignores the call.
    if (KYZUAnimationEffect* effect = animation(which)) effect->setDuration(seconds);
}

// ---- following the clip ----

void AssetTrackItemModel::retimeOwnEffects() {
    refreshAppliedEffects();
    // colorEffect lays a missing adjustment, so a retime may add one; the filter and video effect
    // are only adjusted when present.
    if (KYZUGenericEffect* colour = colorEffect()) colour->setDuration(mDuration);
    if (KYZUFilterEffect* filter = filterEffect()) filter->setDuration(mDuration);
    if (KYZUBaseEffect* effect = videoEffect()) effect->setDuration(mDuration);
}

void AssetTrackItemModel::copyEffectsFrom(const AssetTrackItemModel& other) {
    // Needs this model to have its track already. The track may carry effects whose uuids this
    // model does not know, so they are listed from the track, not looked up by id.
    KYZURenderTrack* t = track();
    std::vector<KYZUGenericEffect*> generic;
    t->genericEffects(generic);
    for (KYZUGenericEffect* effect : generic) {
        // The adjustment found on the track is adopted, not copied; without its uuid colorEffect
        // would lay a second one. If there are several, the last one listed is kept.
        if (effect->genericType() == kColorAdjustment) mColorEffectId = effect->uuid();
    }

    std::vector<KYZUFilterEffect*> filters;
    t->filterEffects(filters);
    // Whatever filters the track holds go first, so that the copy of the other clip's filter does
    // not join an earlier one. Listing them into a vector keeps the loop independent of the
    // removals.
    for (KYZUFilterEffect* filter : filters) t->removeFilterEffect(filter->uuid());
    if (KYZUFilterEffect* source = other.filterEffect()) {
        if (KYZUFilterEffect* copy = t->addFilterEffectCopy(source, -1, nullptr)) mFilterId = copy->uuid();
    }

    std::vector<KYZUVideoEffect*> effects;
    t->videoEffects(effects);
    for (KYZUVideoEffect* effect : effects) t->removeVideoEffect(effect->uuid());
    // Same pattern as the filter: clear the track, then copy the other clip's effect and keep the
    // copy's own uuid, since the source's uuid belongs to the other track.
    if (auto* source = dynamic_cast<KYZUVideoEffect*>(other.videoEffect())) {
        if (KYZUVideoEffect* copy = t->addVideoEffectCopy(source, -1, nullptr)) mVideoEffectId = copy->uuid();
    }

    std::vector<KYZUAnimationEffect*> animations;
    t->animationEffects(animations);
    for (KYZUAnimationEffect* effect : animations) t->removeAnimationEffect(effect->uuid());
    // Removal above ignores roles, but copying goes role by role, so an exit copied from the other
    // clip lands in the exit slot here. Roles the other clip leaves empty are skipped.
    for (const int which : {0, 1, 2}) {
        KYZUAnimationEffect* source = other.animation(which);
        if (!source) continue;
        if (KYZUAnimationEffect* copy = t->addAnimationEffectCopy(source, -1, nullptr)) {
            mAnimations.of(which) = copy->uuid();
        }
    }
}

}  // namespace KYZUVideoEngine::Cutbench
