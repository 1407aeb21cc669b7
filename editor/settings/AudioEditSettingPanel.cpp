/*
 * Ties three sliders to the volume and the fade lengths of the selected audio clip. A moved slider
 * looks the clip up anew, writes to it and then emits the change; without an audio clip it does
 * neither. A refresh goes the other way, from the clip to the sliders, and sets the fade ranges
 * before the values. The fade sliders hold whole tenths of a second, while the clip holds seconds.
 */
#include "editor/settings/AudioEditSettingPanel.h"

#include <algorithm>
#include <cmath>

#include <QAbstractSlider>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "editor/helper/Geometry.h"
#include "editor/helper/TrackContentType.h"
#include "editor/model/AudioTrackItemModel.h"
#include "editor/settings/SelectedClip.h"

namespace KYZUVideoEngine::Cutbench {

namespace {

AudioTrackItemModel* selectedAudio() {
    return selectedClipModel<AudioTrackItemModel>(TrackContentAudio);
}

// Seconds with one decimal and "s": 1.5 reads "1.5s", 2 reads "2.0s".
QString secondsText(double seconds) {
    return QStringLiteral("%1s").arg(seconds, 0, 'f', 1);
}

// Tenths of a second, truncated; a length the engine keeps as a float a
// hair below its tenth (0.7 as 0.69999998) still reads 7.
int tenthsOf(double seconds) {
    // The nudge has the sign of the length, so it moves away from zero on either side: 6.9999998
    // becomes 7.0000998 and truncates to 7.
    return truncatedToInt(seconds * 10.0 + std::copysign(1e-4, seconds));
}

void writeFadeIn(AudioTrackItemModel& model, double seconds) {
    model.setFadeInDuration(seconds);
}

void writeFadeOut(AudioTrackItemModel& model, double seconds) {
    model.setFadeOutDuration(seconds);
}

}  // namespace

AudioEditSettingPanel::AudioEditSettingPanel(QWidget* parent) : ScrollSettingPanel(parent) {
    QVBoxLayout* content = contentLayout();
    content->addLayout(createSliderRow(QString::fromUtf8("音    量"), &mVolumeSlider, QString()), 0);
    content->addLayout(createSliderRow(QString::fromUtf8("淡入时长"), &mFadeInSlider, QStringLiteral("%1s")),
                       0);
    content->addLayout(createSliderRow(QString::fromUtf8("淡出时长"), &mFadeOutSlider, QStringLiteral("%1s")),
                       0);
    mVolumeSlider->setRange(0, 100);
    connect(mVolumeSlider, &QAbstractSlider::valueChanged, this, [this](int value) {
        AudioTrackItemModel* model = selectedAudio();
        if (!model) return;
        model->setVolume(value);
        emit signal_ValueChangged();
    });
    connectFade(mFadeInSlider, writeFadeIn);
    connectFade(mFadeOutSlider, writeFadeOut);
}

AudioEditSettingPanel::~AudioEditSettingPanel() = default;

// Connected after the row's own label update, whose plain "%1s" the
// handler overwrites with the seconds.
void AudioEditSettingPanel::connectFade(QAbstractSlider* slider,
                                        void (*write)(AudioTrackItemModel&, double)) {
    connect(slider, &QAbstractSlider::valueChanged, this, [this, slider, write](int tenths) {
        AudioTrackItemModel* model = selectedAudio();
        if (!model) return;
        // The slider's 7 becomes the float 0.69999999, which the rounding brings back to 0.7
        // before it is shown and written.
        const double seconds = roundToDecimals(static_cast<float>(tenths) / 10.0f, 1);
        if (QLabel* label = labelForSlider(slider)) label->setText(secondsText(seconds));
        write(*model, seconds);
        emit signal_ValueChangged();
    });
}

void AudioEditSettingPanel::updateParamToModel() {
    AudioTrackItemModel* model = selectedAudio();
    if (!model) return;
    // A narrower range moves the slider: that move is no edit.
    const int longest = std::max(0, truncatedToInt(3.0 * model->duration()));
    // Three tenths of the length, counted in tenths of a second: a clip of 2.5 seconds gives 7.5,
    // cut to 7, so each fade stops at 0.7 seconds.
    for (QAbstractSlider* fade : {mFadeInSlider, mFadeOutSlider}) {
        const QSignalBlocker blocker(fade);
        fade->setRange(0, longest);
    }
    updateSliderLabel(mVolumeSlider, model->volume(), QString());
    const double fadeIn = model->fadeInDuration();
    const double fadeOut = model->fadeOutDuration();
    // The text comes from the clip's own length, so it shows that length even where the slider's
    // range is shorter.
    updateSliderText(mFadeInSlider, tenthsOf(fadeIn), secondsText(fadeIn));
    updateSliderText(mFadeOutSlider, tenthsOf(fadeOut), secondsText(fadeOut));
}

}  // namespace KYZUVideoEngine::Cutbench
