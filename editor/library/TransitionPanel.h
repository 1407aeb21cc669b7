#pragma once

#include "editor/panels/LayerSettingPanel.h"

namespace KYZUVideoEngine::Cutbench {

class TransitionList;

// The transition library: one tab and its tile list, the "add" tile for
// transition packages and the five transition presets (kind 6), which are
// dropped on a media clip's end. GUI thread; owned by its Qt parent.
class TransitionPanel : public LayerSettingPanel {
public:
    explicit TransitionPanel(QWidget* parent = nullptr);
    ~TransitionPanel() override;

    TransitionList* list() const { return mList; }

private:
    TransitionList* mList = nullptr;
};

}  // namespace KYZUVideoEngine::Cutbench
