#pragma once

#include "editor/settings/ClipSettingContainer.h"

namespace KYZUVideoEngine::Cutbench {

class FilterChangedSettingPanel;
class FilterEditSettingPanel;

// The setting container of a filter clip: "编辑" over the filter's
// strength, "更换滤镜" over the library's filters. GUI thread only.
class FilterSettingPanel : public ClipSettingContainer {
    Q_OBJECT

public:
    explicit FilterSettingPanel(QWidget* parent = nullptr);

    FilterEditSettingPanel* editPage() const { return mEditPage; }
    FilterChangedSettingPanel* changePage() const { return mChangePage; }

private:
    FilterEditSettingPanel* mEditPage = nullptr;
    FilterChangedSettingPanel* mChangePage = nullptr;
};

}  // namespace KYZUVideoEngine::Cutbench
