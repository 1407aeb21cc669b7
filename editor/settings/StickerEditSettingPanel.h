#pragma once

#include "editor/settings/VisualEditSettingPanel.h"

namespace KYZUVideoEngine::Cutbench {

// The edit page of a sticker clip: the media page's rotate and flip
// buttons, scale, rotation, position and opacity rows, without a volume.
// GUI thread only.
class StickerEditSettingPanel : public VisualEditSettingPanel {
    Q_OBJECT

public:
    explicit StickerEditSettingPanel(QWidget* parent = nullptr);
    ~StickerEditSettingPanel() override;

    void updateParamToModel() override;
};

}  // namespace KYZUVideoEngine::Cutbench
