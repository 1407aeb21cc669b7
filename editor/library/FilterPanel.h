#pragma once

#include "editor/panels/LayerSettingPanel.h"

namespace KYZUVideoEngine::Cutbench {

class FilterList;

// The filter library: one tab and its list, the "add" tile for filter
// packages and the nine filter presets. GUI thread; owned by its Qt parent.
class FilterPanel : public LayerSettingPanel {
public:
    explicit FilterPanel(QWidget* parent = nullptr);
    ~FilterPanel() override;

    FilterList* list() const { return mList; }

private:
    FilterList* mList = nullptr;
};

}  // namespace KYZUVideoEngine::Cutbench
