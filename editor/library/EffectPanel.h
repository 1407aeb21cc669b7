#pragma once

#include "editor/panels/LayerSettingPanel.h"

namespace KYZUVideoEngine::Cutbench {

class EffectList;

// The video effect library: one tab and its tile list, the "add" tile for
// video effect packages and the eleven effect presets (kind 5). GUI thread;
// owned by its Qt parent.
class EffectPanel : public LayerSettingPanel {
public:
    explicit EffectPanel(QWidget* parent = nullptr);
    ~EffectPanel() override;

    EffectList* list() const { return mList; }

private:
    EffectList* mList = nullptr;
};

}  // namespace KYZUVideoEngine::Cutbench
