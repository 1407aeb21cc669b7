/*
 * Supplies the shared preset page with the sticker folders and tile size, and passes a chosen
 * preset on to the selected sticker's model.
 */
#include "editor/settings/StickerAnimationSettingPanel.h"

#include "editor/helper/TrackContentType.h"
#include "editor/model/StickerTrackItemModel.h"
#include "editor/settings/SelectedClip.h"

namespace KYZUVideoEngine::Cutbench {

StickerAnimationSettingPanel::StickerAnimationSettingPanel(QWidget* parent)
    : AnimationPresetSettingPanel({QSize(95, 95), 6, AssetFolder::StickerEntrance, AssetFolder::StickerExit,
                                   AssetFolder::StickerLoop},
                                  parent) {}

StickerAnimationSettingPanel::~StickerAnimationSettingPanel() = default;

bool StickerAnimationSettingPanel::setSelectedAnimation(int role, const QString& file) {
    // The model is null here when the selection is empty or of another kind.
    return setAnimationOf(selectedClipModel<StickerTrackItemModel>(TrackContentSticker), role, file);
}

}  // namespace KYZUVideoEngine::Cutbench
