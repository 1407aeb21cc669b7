#pragma once

#include "editor/settings/VisualEditSettingPanel.h"

class QAbstractSlider;

namespace KYZUVideoEngine::Cutbench {

// The edit page of a media clip (video or still): rotate and flip buttons,
// scale, rotation, position, opacity and the volume of the clip's sound.
// The volume row writes the sound level and emits nothing, so the preview
// keeps playing undisturbed; every other row emits after its write. GUI
// thread only.
class AssetEditSettingPanel : public VisualEditSettingPanel {
    Q_OBJECT

public:
    explicit AssetEditSettingPanel(QWidget* parent = nullptr);
    ~AssetEditSettingPanel() override;

    void updateParamToModel() override;

private:
    QAbstractSlider* mVolumeSlider = nullptr;
};

}  // namespace KYZUVideoEngine::Cutbench
