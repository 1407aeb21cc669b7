/*
 * Builds a sticker's edit page from the row builders of its base and refreshes those rows from the
 * selected model.
 */
#include "editor/settings/StickerEditSettingPanel.h"

#include "editor/helper/TrackContentType.h"
#include "editor/model/TrackItemModel.h"

namespace KYZUVideoEngine::Cutbench {

StickerEditSettingPanel::StickerEditSettingPanel(QWidget* parent)
    : VisualEditSettingPanel(TrackContentSticker, parent) {
    // The order of these calls is the order of the rows.
    addRotateButtonsRow();
    addScaleRow();
    addRotationRow();
    addPositionRow();
    addOpacityRow();
}

StickerEditSettingPanel::~StickerEditSettingPanel() = default;

void StickerEditSettingPanel::updateParamToModel() {
    if (TrackItemModel* model = selectedModel()) updateTransformRows(*model);
}

}  // namespace KYZUVideoEngine::Cutbench
