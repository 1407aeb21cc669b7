#pragma once

#include "editor/settings/ScrollSettingPanel.h"

class QAbstractSlider;

namespace KYZUVideoEngine::Cutbench {

class AudioTrackItemModel;

// The edit page of an audio clip: volume, fade-in and fade-out length. The
// fades count tenths of a second and are labelled with one decimal ("1.5s",
// "2.0s"); a refresh gives both fade sliders the range 0 to three times the
// clip's length in seconds (so a fade lasts at most 0.3 of the clip), 0 to
// 0 for a length that is not finite. Every row emits after its write. GUI
// thread only.
class AudioEditSettingPanel : public ScrollSettingPanel {
    Q_OBJECT

public:
    explicit AudioEditSettingPanel(QWidget* parent = nullptr);
    ~AudioEditSettingPanel() override;

    void updateParamToModel() override;

private:
    void connectFade(QAbstractSlider* slider, void (*write)(AudioTrackItemModel&, double));

    QAbstractSlider* mVolumeSlider = nullptr;
    QAbstractSlider* mFadeInSlider = nullptr;
    QAbstractSlider* mFadeOutSlider = nullptr;
};

}  // namespace KYZUVideoEngine::Cutbench
