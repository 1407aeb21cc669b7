#pragma once

#include "editor/settings/ClipSettingContainer.h"

namespace KYZUVideoEngine::Cutbench {

class AudioEditSettingPanel;

// The setting container of an audio clip: the one tab "编辑" over the audio
// edit page. GUI thread only.
class AudioSettingPanel : public ClipSettingContainer {
    Q_OBJECT

public:
    explicit AudioSettingPanel(QWidget* parent = nullptr);

    AudioEditSettingPanel* editPage() const { return mEditPage; }

private:
    AudioEditSettingPanel* mEditPage = nullptr;
};

}  // namespace KYZUVideoEngine::Cutbench
