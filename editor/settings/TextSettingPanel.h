#pragma once

#include "editor/settings/ClipSettingContainer.h"

namespace KYZUVideoEngine::Cutbench {

class FontDataCache;
class TextAnimationSettingPanel;
class TextBubbleSettingPanel;
class TextEditSettingPanel;

// The setting container of a text clip: "编辑" over the text page, "气泡"
// over the library's bubbles, "动画" over the entrance, exit and loop
// presets. GUI thread only.
class TextSettingPanel : public ClipSettingContainer {
    Q_OBJECT

public:
    // The text page takes its families and files from the font table given,
    // the process-wide one when none is.
    explicit TextSettingPanel(QWidget* parent = nullptr, const FontDataCache* fonts = nullptr);

    TextEditSettingPanel* editPage() const { return mEditPage; }
    TextAnimationSettingPanel* animationPage() const { return mAnimationPage; }
    TextBubbleSettingPanel* bubblePage() const { return mBubblePage; }

private:
    TextEditSettingPanel* mEditPage = nullptr;
    TextAnimationSettingPanel* mAnimationPage = nullptr;
    TextBubbleSettingPanel* mBubblePage = nullptr;
};

}  // namespace KYZUVideoEngine::Cutbench
