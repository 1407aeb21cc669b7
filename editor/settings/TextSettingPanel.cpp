/*
 * Creates the edit, bubble and animation pages of a text clip and hands them to the tabbed
 * container; only the edit page needs the font table.
 */
#include "editor/settings/TextSettingPanel.h"

#include "editor/settings/TextAnimationSettingPanel.h"
#include "editor/settings/TextBubbleSettingPanel.h"
#include "editor/settings/TextEditSettingPanel.h"

namespace KYZUVideoEngine::Cutbench {

TextSettingPanel::TextSettingPanel(QWidget* parent, const FontDataCache* fonts)
    : ClipSettingContainer({Tab::Edit, Tab::Bubble, Tab::Animation}, parent) {
    mEditPage = new TextEditSettingPanel(nullptr, fonts);
    mBubblePage = new TextBubbleSettingPanel;
    mAnimationPage = new TextAnimationSettingPanel;
    // Listed in the order of the tabs above, bubbles second.
    addPages({mEditPage, mBubblePage, mAnimationPage});
}

}  // namespace KYZUVideoEngine::Cutbench
