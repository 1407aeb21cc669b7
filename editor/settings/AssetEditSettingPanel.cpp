/*
 * Puts together the media clip's edit page from the base's transform and opacity rows and a volume
 * row of its own. Slider moves write to the clip, and updateParamToModel carries the clip's values
 * back into the rows.
 */
#include "editor/settings/AssetEditSettingPanel.h"

#include <QAbstractSlider>
#include <QVBoxLayout>

#include "editor/helper/TrackContentType.h"
#include "editor/model/AssetTrackItemModel.h"
#include "editor/settings/SelectedClip.h"

namespace KYZUVideoEngine::Cutbench {

AssetEditSettingPanel::AssetEditSettingPanel(QWidget* parent)
    : VisualEditSettingPanel(TrackContentMedia, parent) {
    addRotateButtonsRow();
    addScaleRow();
    addRotationRow();
    addPositionRow();
    addOpacityRow();
    contentLayout()->addLayout(createVolumeRow(&mVolumeSlider), 0);
    // The clip is looked up at each move, not kept, so the slider follows the selection and a move
    // without a media clip does nothing.
    connect(mVolumeSlider, &QAbstractSlider::valueChanged, this, [](int value) {
        if (auto* model = selectedClipModel<AssetTrackItemModel>(TrackContentMedia)) model->setVolume(value);
    });
}

AssetEditSettingPanel::~AssetEditSettingPanel() = default;

void AssetEditSettingPanel::updateParamToModel() {
    auto* model = selectedClipModel<AssetTrackItemModel>(TrackContentMedia);
    if (!model) return;
    updateTransformRows(*model);
    updateSliderLabel(mVolumeSlider, model->volume(), QString());
}

}  // namespace KYZUVideoEngine::Cutbench
