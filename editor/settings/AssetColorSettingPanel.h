#pragma once

#include <array>

#include "editor/settings/ScrollSettingPanel.h"

class QSlider;

namespace KYZUVideoEngine::Cutbench {

// The colour page of a media clip: nine sliders for brightness, contrast,
// saturation, sharpening, highlights, shadows, exposure, colour
// temperature and hue, each written at once into the clip's colour
// adjustment (keys 0 to 6, then 8 for the temperature and 7 for the hue) and
// shown back, the label unclamped. The sliders are in percent (value / 100)
// but for brightness, whose steps add 0.5 / 99 each, so that its end takes a
// mid-grey just to white and the whole row steers. The
// adjustments the engine takes both ways (contrast, saturation,
// sharpening, exposure and temperature) run from -100 to 100 with no change
// in the middle; the others from 0 to 99. No reset. GUI thread only.
class AssetColorSettingPanel : public ScrollSettingPanel {
    Q_OBJECT

public:
    explicit AssetColorSettingPanel(QWidget* parent = nullptr);
    ~AssetColorSettingPanel() override;

    void updateParamToModel() override;

private:
    static constexpr int kRows = 9;
    std::array<QSlider*, kRows> mSliders{};
};

}  // namespace KYZUVideoEngine::Cutbench
