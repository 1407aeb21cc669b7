#pragma once

#include "editor/settings/ScrollSettingPanel.h"

namespace KYZUVideoEngine::Cutbench {

class ListWidget;

// The effect page of a media clip: 67 by 120 tiles, "无" (removes the
// clip's video effect), "添加素材" (imports effect packages as tiles),
// then the library's video effects; a tile gives the clip that effect,
// the one it has already staying as it is. GUI thread only.
class AssetEffectSettingPanel : public ScrollSettingPanel {
    Q_OBJECT

public:
    explicit AssetEffectSettingPanel(QWidget* parent = nullptr);
    ~AssetEffectSettingPanel() override;

    // Shows nothing of the clip: the list keeps its tiles and selection.
    void updateParamToModel() override;

    ListWidget* presetList() const { return mPresetList; }

private:
    ListWidget* mPresetList = nullptr;
};

}  // namespace KYZUVideoEngine::Cutbench
