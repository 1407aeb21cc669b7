#pragma once

#include "editor/settings/ClipSettingContainer.h"

namespace KYZUVideoEngine::Cutbench {

class EffectChangedSettingPanel;
class EffectEditSettingPanel;

// The setting container of an effect clip: "编辑" over the effect's speed,
// "更换特效" over the library's video effects. GUI thread only.
class EffectSettingPanel : public ClipSettingContainer {
    Q_OBJECT

public:
    explicit EffectSettingPanel(QWidget* parent = nullptr);

    EffectEditSettingPanel* editPage() const { return mEditPage; }
    EffectChangedSettingPanel* changePage() const { return mChangePage; }

private:
    EffectEditSettingPanel* mEditPage = nullptr;
    EffectChangedSettingPanel* mChangePage = nullptr;
};

}  // namespace KYZUVideoEngine::Cutbench
