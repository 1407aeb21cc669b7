#pragma once

#include "editor/settings/ClipSettingContainer.h"

namespace KYZUVideoEngine::Cutbench {

class StickerAnimationSettingPanel;
class StickerEditSettingPanel;

// The setting container of a sticker clip: "编辑" over the transform and
// opacity rows, "动画" over the entrance, exit and loop presets. GUI
// thread only.
class StickerSettingPanel : public ClipSettingContainer {
    Q_OBJECT

public:
    explicit StickerSettingPanel(QWidget* parent = nullptr);

    StickerEditSettingPanel* editPage() const { return mEditPage; }
    StickerAnimationSettingPanel* animationPage() const { return mAnimationPage; }

private:
    StickerEditSettingPanel* mEditPage = nullptr;
    StickerAnimationSettingPanel* mAnimationPage = nullptr;
};

}  // namespace KYZUVideoEngine::Cutbench
