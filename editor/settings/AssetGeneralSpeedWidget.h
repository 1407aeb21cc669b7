#pragma once

#include "editor/settings/ScrollSettingPanel.h"

class QAbstractSlider;

namespace KYZUVideoEngine::Cutbench {

// The constant-speed page of a media clip's speed page: one slider of the
// speed factor in tenths, 1 to 100 (0.1x to 10x), labelled "0.1x" to
// "10x". A move writes the factor into the selected media clip's model,
// re-lays its bar and redraws the paused preview; showing the page reads
// the clip's speed back without writing. GUI thread only.
class AssetGeneralSpeedWidget : public ScrollSettingPanel {
    Q_OBJECT

public:
    explicit AssetGeneralSpeedWidget(QWidget* parent = nullptr);

    void updateParamToModel() override;

    QAbstractSlider* speedSlider() const { return mSpeedSlider; }

    // "%1x" of the factor in the shortest form (2.5x, 10x).
    static QString speedText(double factor);
    // The slider position of a speed: tenths truncated and held to 1..100;
    // a speed that is no number counts as 1.
    static int sliderValueOf(float speed);

private:
    void onSpeedChanged(int value);

    QAbstractSlider* mSpeedSlider = nullptr;
};

}  // namespace KYZUVideoEngine::Cutbench
