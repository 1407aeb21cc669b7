#pragma once

#include "editor/settings/ScrollSettingPanel.h"

namespace KYZUVideoEngine::Cutbench {

class ListWidget;

// The change page of an effect clip: the library's video effects as 67 by
// 120 tiles, no "无" tile; a tile gives the clip that effect, on every
// media clip it covers. GUI thread only.
class EffectChangedSettingPanel : public ScrollSettingPanel {
    Q_OBJECT

public:
    explicit EffectChangedSettingPanel(QWidget* parent = nullptr);
    ~EffectChangedSettingPanel() override;

    // Shows nothing of the clip: the list keeps its tiles and selection.
    void updateParamToModel() override;

    ListWidget* presetList() const { return mPresetList; }

private:
    ListWidget* mPresetList = nullptr;
};

}  // namespace KYZUVideoEngine::Cutbench
