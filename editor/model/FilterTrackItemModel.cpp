/*
 * Puts a filter on render tracks and gives it the clip's strength as its alpha. The overrides each
 * act on one given track or effect, and the base class's applyToAll(), applyValueToAll() and
 * removeFromAll() are called when the clip is made, changed and destroyed. mStrength holds the
 * strength as a fraction and is the source for both applyValue() and intensity().
 */
#include "editor/model/FilterTrackItemModel.h"

#include "Render/Edit/KYZUFilterEffect.h"
#include "Render/Edit/KYZURenderTrack.h"
#include "Render/Edit/KYZUResource.h"
#include "editor/helper/TrackContentType.h"

namespace KYZUVideoEngine::Cutbench {

using KYEdit::KYZUBaseEffect;
using KYEdit::KYZUFilterEffect;
using KYEdit::KYZURenderTrack;

FilterTrackItemModel::FilterTrackItemModel(const QString& path, int startFrame, int durationFrames)
    : CoveringItemModel(path, TrackContentFilter, startFrame, durationFrames) {
    // This has to wait for the derived constructor: during the base one, virtual calls would not
    // reach the filter overrides.
    applyToAll();
}

FilterTrackItemModel::FilterTrackItemModel(const FilterTrackItemModel& other)
    : CoveringItemModel(other), mStrength(other.mStrength) {}

FilterTrackItemModel::~FilterTrackItemModel() {
    // Done before the base destructor, where the filter overrides are no longer reachable.
    removeFromAll();
}

KYZUFilterEffect* FilterTrackItemModel::templateFilter() const {
    // Null when there is no template effect or it is not a filter.
    return dynamic_cast<KYZUFilterEffect*>(templateEffectOf());
}

void FilterTrackItemModel::setIntensity(int percent) {
    mStrength = percent / 100.0f;
    applyValueToAll();
}

int FilterTrackItemModel::intensity() const {
    // percentOf() undoes the float rounding: 29 is stored as 0.29f, comes back as about
    // 28.9999992, and still shows as 29.
    return percentOf(mStrength);
}

int FilterTrackItemModel::packageType() const {
    return KYEdit::KYZUResourceTypeFilter;
}

KYZUBaseEffect* FilterTrackItemModel::findOn(KYZURenderTrack& track, const std::string& uuid) const {
    return track.filterEffect(uuid);
}

KYZUBaseEffect* FilterTrackItemModel::addFromPackage(KYZURenderTrack& track,
                                                     const KYEdit::KYZUResource& package, double seconds) {
    return track.addFilterEffect(package, seconds, -1, nullptr);
}

KYZUBaseEffect* FilterTrackItemModel::addCopy(KYZURenderTrack& track, KYZUBaseEffect& source) {
    auto* filter = dynamic_cast<KYZUFilterEffect*>(&source);
    return filter ? track.addFilterEffectCopy(filter, -1, nullptr) : nullptr;
}

void FilterTrackItemModel::removeOn(KYZURenderTrack& track, const std::string& uuid) {
    track.removeFilterEffect(uuid);
}

void FilterTrackItemModel::prepareTemplate(KYZUBaseEffect& /*effect*/) {}

void FilterTrackItemModel::applyValue(KYZUBaseEffect& effect) {
    // Alpha belongs to the filter type, so an effect of another type is left as it is.
    if (auto* filter = dynamic_cast<KYZUFilterEffect*>(&effect)) filter->setAlpha(mStrength);
}

}  // namespace KYZUVideoEngine::Cutbench
