#pragma once

#include "editor/panels/LayerSettingPanel.h"

namespace KYZUVideoEngine::Cutbench {

class TextList;

// The text library: one tab and its list, the "add" tile for text bubble
// packages, the default text and the eighteen bubble presets. GUI thread;
// owned by its Qt parent.
class TextPanel : public LayerSettingPanel {
public:
    explicit TextPanel(QWidget* parent = nullptr);
    ~TextPanel() override;

    TextList* list() const { return mList; }

private:
    TextList* mList = nullptr;
};

}  // namespace KYZUVideoEngine::Cutbench
