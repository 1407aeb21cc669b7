/*
 * Builds the settings of an audio clip: a container with the Edit tab and its one page.
 */
#include "editor/view/AudioSettingPanel.h"

#include "editor/view/AudioEditSettingPanel.h"

namespace KYZUVideoEngine::Cutbench {

AudioSettingPanel::AudioSettingPanel(QWidget* parent) : ClipSettingContainer({Tab::Edit}, parent) {
    mEditPage = new AudioEditSettingPanel;
    addPages({mEditPage});
}

}  // namespace KYZUVideoEngine::Cutbench
