/*
 * Creates the two pages and hands them to the container in the same order as the tabs given to its
 * constructor, Edit before ChangeFilter.
 */
#include "editor/settings/FilterSettingPanel.h"

#include "editor/settings/FilterChangedSettingPanel.h"
#include "editor/settings/FilterEditSettingPanel.h"

namespace KYZUVideoEngine::Cutbench {

FilterSettingPanel::FilterSettingPanel(QWidget* parent)
    : ClipSettingContainer({Tab::Edit, Tab::ChangeFilter}, parent) {
    mEditPage = new FilterEditSettingPanel;
    mChangePage = new FilterChangedSettingPanel;
    addPages({mEditPage, mChangePage});
}

}  // namespace KYZUVideoEngine::Cutbench
