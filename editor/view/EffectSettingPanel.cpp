/*
 * Builds the settings of an effect clip: one page to edit it and one to change the effect, handed
 * over in the order of the tabs.
 */
#include "editor/view/EffectSettingPanel.h"

#include "editor/view/EffectChangedSettingPanel.h"
#include "editor/view/EffectEditSettingPanel.h"

namespace KYZUVideoEngine::Cutbench {

EffectSettingPanel::EffectSettingPanel(QWidget* parent)
    : ClipSettingContainer({Tab::Edit, Tab::ChangeEffect}, parent) {
    mEditPage = new EffectEditSettingPanel;
    mChangePage = new EffectChangedSettingPanel;
    addPages({mEditPage, mChangePage});
}

}  // namespace KYZUVideoEngine::Cutbench
