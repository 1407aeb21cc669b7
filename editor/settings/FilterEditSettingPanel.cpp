/*
 * Ties one strength slider to whichever filter clip is selected at the moment of use; no model
 * pointer is kept, so a change of selection cannot leave a stale one behind. A slider move writes
 * the model first and then signals, so a listener already finds the new intensity there.
 * updateParamToModel carries the value the other way.
 */
#include "editor/settings/FilterEditSettingPanel.h"

#include <QAbstractSlider>
#include <QVBoxLayout>

#include "editor/helper/TrackContentType.h"
#include "editor/model/FilterTrackItemModel.h"
#include "editor/settings/SelectedClip.h"

namespace KYZUVideoEngine::Cutbench {

namespace {

FilterTrackItemModel* selectedFilter() {
    return selectedClipModel<FilterTrackItemModel>(TrackContentFilter);
}

}  // namespace

FilterEditSettingPanel::FilterEditSettingPanel(QWidget* parent) : ScrollSettingPanel(parent) {
    contentLayout()->addLayout(
        createSliderRow(QString::fromUtf8("强度"), &mIntensitySlider, QStringLiteral("%1%")), 0);
    // Up to 100, so that full strength, where a filter starts, can be set
    // again once the slider moved.
    mIntensitySlider->setRange(0, 100);
    connect(mIntensitySlider, &QAbstractSlider::valueChanged, this, [this](int value) {
        FilterTrackItemModel* model = selectedFilter();
        // The slider can move while no filter clip is selected; nothing is written or signalled
        // then.
        if (!model) return;
        model->setIntensity(value);
        emit signal_ValueChangged();
    });
}

FilterEditSettingPanel::~FilterEditSettingPanel() = default;

// Reads from the model, not into it; without a selected filter clip the row is left as it was.
void FilterEditSettingPanel::updateParamToModel() {
    if (FilterTrackItemModel* model = selectedFilter()) {
        updateSliderLabel(mIntensitySlider, model->intensity(), QStringLiteral("%1%"));
    }
}

}  // namespace KYZUVideoEngine::Cutbench
