#pragma once

#include <QString>

#include "editor/model/CoveringItemModel.h"

namespace KYZUVideoEngine::Cutbench {

// The model of an effect clip (kind 5): a video-effect package laid on the
// media clips it overlaps, its template played at the clip's speed (0 to 1,
// set in percent). The first effect from the package repeats its template
// (extend type 0); the others copy it.
class EffectTrackItemModel : public CoveringItemModel {
public:
    // Applies itself at once.
    EffectTrackItemModel(const QString& path, int startFrame, int durationFrames);
    EffectTrackItemModel(const EffectTrackItemModel& other);
    ~EffectTrackItemModel() override;

    KYEdit::KYZUBaseEffect* templateEffect() const { return templateEffectOf(); }
    void setSpeed(int percent);
    float speed() const { return mSpeed; }

protected:
    int packageType() const override;
    KYEdit::KYZUBaseEffect* findOn(KYEdit::KYZURenderTrack& track, const std::string& uuid) const override;
    KYEdit::KYZUBaseEffect* addFromPackage(KYEdit::KYZURenderTrack& track,
                                           const KYEdit::KYZUResource& package, double seconds) override;
    KYEdit::KYZUBaseEffect* addCopy(KYEdit::KYZURenderTrack& track, KYEdit::KYZUBaseEffect& source) override;
    void removeOn(KYEdit::KYZURenderTrack& track, const std::string& uuid) override;
    void prepareTemplate(KYEdit::KYZUBaseEffect& effect) override;
    void applyValue(KYEdit::KYZUBaseEffect& effect) override;

private:
    float mSpeed = 1.0f;
};

}  // namespace KYZUVideoEngine::Cutbench
