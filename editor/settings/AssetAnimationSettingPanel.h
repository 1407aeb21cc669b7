#pragma once

#include "editor/settings/AnimationPresetSettingPanel.h"

namespace KYZUVideoEngine::Cutbench {

// The animation page of media clips: entrance, exit and loop presets of the
// asset library, 67 by 120 tiles. GUI thread only.
class AssetAnimationSettingPanel : public AnimationPresetSettingPanel {
    Q_OBJECT

public:
    explicit AssetAnimationSettingPanel(QWidget* parent = nullptr);
    ~AssetAnimationSettingPanel() override;

protected:
    bool setSelectedAnimation(int role, const QString& file) override;
};

}  // namespace KYZUVideoEngine::Cutbench
