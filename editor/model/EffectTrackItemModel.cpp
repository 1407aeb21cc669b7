/*
 * Puts a video effect on render tracks and gives it the clip's speed. The overrides each work on
 * the one track or effect they are handed, while applyToAll(), applyValueToAll() and
 * removeFromAll() come from the base class. The speed is kept as a factor in mSpeed, so it can be
 * given to an effect whenever applyValue() runs.
 */
#include "editor/model/EffectTrackItemModel.h"

#include "Render/Edit/KYZURenderTrack.h"
#include "Render/Edit/KYZUResource.h"
#include "Render/Edit/KYZUVideoEffect.h"
#include "editor/helper/TrackContentType.h"

namespace KYZUVideoEngine::Cutbench {

using KYEdit::KYZUBaseEffect;
using KYEdit::KYZURenderTrack;

namespace {

// The template's time times the speed, wrapped.
constexpr int kRepeatedTemplate = 0;

}  // namespace

EffectTrackItemModel::EffectTrackItemModel(const QString& path, int startFrame, int durationFrames)
    : CoveringItemModel(path, TrackContentEffect, startFrame, durationFrames) {
    // Called here and not in the base constructor, because virtual calls reach this class's
    // overrides only once the base part is built.
    applyToAll();
}

EffectTrackItemModel::EffectTrackItemModel(const EffectTrackItemModel& other)
    : CoveringItemModel(other), mSpeed(other.mSpeed) {}

EffectTrackItemModel::~EffectTrackItemModel() {
    // The overrides can still be reached in this body; by the time the base destructor runs they
    // cannot.
    removeFromAll();
}

void EffectTrackItemModel::setSpeed(int percent) {
    // 50 percent is kept as 0.5.
    mSpeed = percent / 100.0f;
    applyValueToAll();
}

int EffectTrackItemModel::packageType() const {
    return KYEdit::KYZUResourceTypeVideoEffect;
}

KYZUBaseEffect* EffectTrackItemModel::findOn(KYZURenderTrack& track, const std::string& uuid) const {
    return track.videoEffect(uuid);
}

KYZUBaseEffect* EffectTrackItemModel::addFromPackage(KYZURenderTrack& track,
                                                     const KYEdit::KYZUResource& package, double seconds) {
    return track.addVideoEffect(package, seconds, -1, nullptr);
}

KYZUBaseEffect* EffectTrackItemModel::addCopy(KYZURenderTrack& track, KYZUBaseEffect& source) {
    // The copy call needs the concrete type; a source of another kind yields null and adds
    // nothing.
    auto* effect = dynamic_cast<KYEdit::KYZUVideoEffect*>(&source);
    return effect ? track.addVideoEffectCopy(effect, -1, nullptr) : nullptr;
}

void EffectTrackItemModel::removeOn(KYZURenderTrack& track, const std::string& uuid) {
    track.removeVideoEffect(uuid);
}

void EffectTrackItemModel::prepareTemplate(KYZUBaseEffect& effect) {
    effect.setExtendType(kRepeatedTemplate);
}

void EffectTrackItemModel::applyValue(KYZUBaseEffect& effect) {
    effect.setSpeed(mSpeed);
}

}  // namespace KYZUVideoEngine::Cutbench
