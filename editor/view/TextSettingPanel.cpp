/*
 * Builds the settings of a text clip: pages for editing, bubbles and animations, handed over in
 * the order of the tabs.
 */
#include "editor/view/TextSettingPanel.h"

#include "editor/view/TextAnimationSettingPanel.h"
#include "editor/view/TextBubbleSettingPanel.h"
#include "editor/view/TextEditSettingPanel.h"

namespace KYZUVideoEngine::Cutbench {

TextSettingPanel::TextSettingPanel(QWidget* parent, const FontDataCache* fonts)
    : ClipSettingContainer({Tab::Edit, Tab::Bubble, Tab::Animation}, parent) {
    // Only the edit page is given the font cache.
    mEditPage = new TextEditSettingPanel(nullptr, fonts);
    mBubblePage = new TextBubbleSettingPanel;
    mAnimationPage = new TextAnimationSettingPanel;
    addPages({mEditPage, mBubblePage, mAnimationPage});
}

}  // namespace KYZUVideoEngine::Cutbench
