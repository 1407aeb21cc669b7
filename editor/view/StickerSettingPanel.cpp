/*
 * Builds the settings of a sticker clip: one page to edit it and one for its animations, handed
 * over in the order of the tabs.
 */
#include "editor/view/StickerSettingPanel.h"

#include "editor/view/StickerAnimationSettingPanel.h"
#include "editor/view/StickerEditSettingPanel.h"

namespace KYZUVideoEngine::Cutbench {

StickerSettingPanel::StickerSettingPanel(QWidget* parent)
    : ClipSettingContainer({Tab::Edit, Tab::Animation}, parent) {
    mEditPage = new StickerEditSettingPanel;
    mAnimationPage = new StickerAnimationSettingPanel;
    addPages({mEditPage, mAnimationPage});
}

}  // namespace KYZUVideoEngine::Cutbench
