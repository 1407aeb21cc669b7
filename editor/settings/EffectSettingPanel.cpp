/*
 * Builds the effect clip's two pages and hands them to the shared container.
 */
#include "editor/settings/EffectSettingPanel.h"

#include "editor/settings/EffectChangedSettingPanel.h"
#include "editor/settings/EffectEditSettingPanel.h"

namespace KYZUVideoEngine::Cutbench {

EffectSettingPanel::EffectSettingPanel(QWidget* parent)
    : ClipSettingContainer({Tab::Edit, Tab::ChangeEffect}, parent) {
    mEditPage = new EffectEditSettingPanel;
    mChangePage = new EffectChangedSettingPanel;
    // Same order as the tabs above: index 0 is editing, index 1 is changing the effect.
    addPages({mEditPage, mChangePage});
}

}  // namespace KYZUVideoEngine::Cutbench
