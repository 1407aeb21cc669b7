/*
 * Creates the edit and animation pages of a sticker clip and hands them to the tabbed container.
 */
#include "editor/settings/StickerSettingPanel.h"

#include "editor/settings/StickerAnimationSettingPanel.h"
#include "editor/settings/StickerEditSettingPanel.h"

namespace KYZUVideoEngine::Cutbench {

StickerSettingPanel::StickerSettingPanel(QWidget* parent)
    : ClipSettingContainer({Tab::Edit, Tab::Animation}, parent) {
    mEditPage = new StickerEditSettingPanel;
    mAnimationPage = new StickerAnimationSettingPanel;
    // Listed in the order of the tabs above.
    addPages({mEditPage, mAnimationPage});
}

}  // namespace KYZUVideoEngine::Cutbench
