/*
 * Ties one percent slider to the speed of the selected effect clip: a move writes to the model,
 * and a refresh reads the model back into the slider and its label.
 */
#include "editor/settings/EffectEditSettingPanel.h"

#include <QAbstractSlider>
#include <QVBoxLayout>

#include "editor/helper/TrackContentType.h"
#include "editor/model/EffectTrackItemModel.h"
#include "editor/settings/SelectedClip.h"

namespace KYZUVideoEngine::Cutbench {

namespace {

EffectTrackItemModel* selectedEffect() {
    return selectedClipModel<EffectTrackItemModel>(TrackContentEffect);
}

}  // namespace

EffectEditSettingPanel::EffectEditSettingPanel(QWidget* parent) : ScrollSettingPanel(parent) {
    contentLayout()->addLayout(
        createSliderRow(QString::fromUtf8("速度"), &mSpeedSlider, QStringLiteral("%1%")), 0);
    // The range is set before the connection: it can move the slider's value, which would
    // otherwise be written to the selected clip.
    mSpeedSlider->setRange(10, 300);
    connect(mSpeedSlider, &QAbstractSlider::valueChanged, this, [this](int value) {
        EffectTrackItemModel* model = selectedEffect();
        if (!model) return;
        model->setSpeed(value);
        emit signal_ValueChangged();
    });
}

EffectEditSettingPanel::~EffectEditSettingPanel() = default;

void EffectEditSettingPanel::updateParamToModel() {
    if (EffectTrackItemModel* model = selectedEffect()) {
        // The slider's number goes into setSpeed as it is, while speed() passes through percentOf
        // on the way back.
        updateSliderLabel(mSpeedSlider, ItemModel::percentOf(model->speed()), QStringLiteral("%1%"));
    }
}

}  // namespace KYZUVideoEngine::Cutbench
