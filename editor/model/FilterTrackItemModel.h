#pragma once

#include <QString>

#include "editor/model/CoveringItemModel.h"

namespace KYEdit {
class KYZUFilterEffect;
}

namespace KYZUVideoEngine::Cutbench {

// The model of a filter clip (kind 4): a filter package laid on the media
// clips it overlaps, at the clip's strength (0 to 1, set in percent).
class FilterTrackItemModel : public CoveringItemModel {
public:
    // Applies itself at once.
    FilterTrackItemModel(const QString& path, int startFrame, int durationFrames);
    FilterTrackItemModel(const FilterTrackItemModel& other);
    ~FilterTrackItemModel() override;

    KYEdit::KYZUFilterEffect* templateFilter() const;
    void setIntensity(int percent);
    // Percent, truncated.
    int intensity() const;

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
    float mStrength = 1.0f;
};

}  // namespace KYZUVideoEngine::Cutbench
