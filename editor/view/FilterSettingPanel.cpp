/*
 * Builds the settings of a filter clip: one page to edit it and one to change the filter, handed
 * over in the order of the tabs.
 */
#include "editor/view/FilterSettingPanel.h"

#include "editor/view/FilterChangedSettingPanel.h"
#include "editor/view/FilterEditSettingPanel.h"

namespace KYZUVideoEngine::Cutbench {

FilterSettingPanel::FilterSettingPanel(QWidget* parent)
    : ClipSettingContainer({Tab::Edit, Tab::ChangeFilter}, parent) {
    mEditPage = new FilterEditSettingPanel;
    mChangePage = new FilterChangedSettingPanel;
    addPages({mEditPage, mChangePage});
}

}  // namespace KYZUVideoEngine::Cutbench
