#pragma once

#include "editor/settings/AnimationPresetSettingPanel.h"

namespace KYZUVideoEngine::Cutbench {

// The animation page of sticker clips: entrance, exit and loop presets of the
// asset library, 95 by 95 tiles. GUI thread only.
class StickerAnimationSettingPanel : public AnimationPresetSettingPanel {
    Q_OBJECT

public:
    explicit StickerAnimationSettingPanel(QWidget* parent = nullptr);
    ~StickerAnimationSettingPanel() override;

protected:
    bool setSelectedAnimation(int role, const QString& file) override;
};

}  // namespace KYZUVideoEngine::Cutbench
