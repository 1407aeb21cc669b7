#pragma once

#include "editor/settings/ScrollSettingPanel.h"

class QAbstractSlider;

namespace KYZUVideoEngine::Cutbench {

class FilterList;

// The filter page of a media clip: the strength of its filter (0 to 100
// percent) over the library's filters, the "无" row first, which removes
// the clip's filter. A filter row sets that filter anew at full strength
// (the slider shows it at the next refresh). GUI thread only.
class AssetFilterSettingPanel : public ScrollSettingPanel {
    Q_OBJECT

public:
    explicit AssetFilterSettingPanel(QWidget* parent = nullptr);
    ~AssetFilterSettingPanel() override;

    void updateParamToModel() override;

    FilterList* filterList() const { return mFilterList; }

private:
    QAbstractSlider* mStrengthSlider = nullptr;
    FilterList* mFilterList = nullptr;
};

}  // namespace KYZUVideoEngine::Cutbench
