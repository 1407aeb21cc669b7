#pragma once

#include "editor/settings/AnimationPresetSettingPanel.h"

namespace KYZUVideoEngine::Cutbench {

// The animation page of text clips: entrance, exit and loop presets of the
// asset library, 95 by 95 tiles. GUI thread only.
class TextAnimationSettingPanel : public AnimationPresetSettingPanel {
    Q_OBJECT

public:
    explicit TextAnimationSettingPanel(QWidget* parent = nullptr);
    ~TextAnimationSettingPanel() override;

protected:
    bool setSelectedAnimation(int role, const QString& file) override;
};

}  // namespace KYZUVideoEngine::Cutbench
