/*
 * Gives the base container one edit tab and the one page that goes with it.
 */
#include "editor/settings/AudioSettingPanel.h"

#include "editor/settings/AudioEditSettingPanel.h"

namespace KYZUVideoEngine::Cutbench {

AudioSettingPanel::AudioSettingPanel(QWidget* parent) : ClipSettingContainer({Tab::Edit}, parent) {
    mEditPage = new AudioEditSettingPanel;
    addPages({mEditPage});
}

}  // namespace KYZUVideoEngine::Cutbench
