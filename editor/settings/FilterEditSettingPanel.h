#pragma once

#include "editor/settings/ScrollSettingPanel.h"

class QAbstractSlider;

namespace KYZUVideoEngine::Cutbench {

// The edit page of a filter clip: the strength of the filter it lays on the
// media clips it covers, 0 to 100 percent (a new filter clip is at 100).
// GUI thread only.
class FilterEditSettingPanel : public ScrollSettingPanel {
    Q_OBJECT

public:
    explicit FilterEditSettingPanel(QWidget* parent = nullptr);
    ~FilterEditSettingPanel() override;

    void updateParamToModel() override;

private:
    QAbstractSlider* mIntensitySlider = nullptr;
};

}  // namespace KYZUVideoEngine::Cutbench
