#pragma once

#include "editor/settings/ScrollSettingPanel.h"

class QAbstractSlider;

namespace KYZUVideoEngine::Cutbench {

// The edit page of an effect clip: the playback speed of the video effect
// it lays on the media clips it covers, 10 to 300 percent. GUI thread only.
class EffectEditSettingPanel : public ScrollSettingPanel {
    Q_OBJECT

public:
    explicit EffectEditSettingPanel(QWidget* parent = nullptr);
    ~EffectEditSettingPanel() override;

    void updateParamToModel() override;

private:
    QAbstractSlider* mSpeedSlider = nullptr;
};

}  // namespace KYZUVideoEngine::Cutbench
