#pragma once

#include "editor/settings/ScrollSettingPanel.h"

namespace KYZUVideoEngine::Cutbench {

class FilterList;

// The change page of a filter clip: the library's filters, no "无" row; a
// row gives the clip that filter, on every media clip it covers. GUI
// thread only.
class FilterChangedSettingPanel : public ScrollSettingPanel {
    Q_OBJECT

public:
    explicit FilterChangedSettingPanel(QWidget* parent = nullptr);
    ~FilterChangedSettingPanel() override;

    // Shows nothing of the clip: the list keeps its rows and selection.
    void updateParamToModel() override;

    FilterList* filterList() const { return mFilterList; }

private:
    FilterList* mFilterList = nullptr;
};

}  // namespace KYZUVideoEngine::Cutbench
