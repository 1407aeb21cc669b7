/*
 * Binds the shared animation page to media clips: the constructor hands the base its table of tile
 * size, import kind and preset folders, and each chosen tile goes to the media clip selected at
 * that moment.
 */
#include "editor/settings/AssetAnimationSettingPanel.h"

#include "editor/helper/TrackContentType.h"
#include "editor/model/AssetTrackItemModel.h"
#include "editor/settings/SelectedClip.h"

namespace KYZUVideoEngine::Cutbench {

AssetAnimationSettingPanel::AssetAnimationSettingPanel(QWidget* parent)
    : AnimationPresetSettingPanel(
          {QSize(67, 120), 7, AssetFolder::VideoEntrance, AssetFolder::VideoExit, AssetFolder::VideoLoop},
          parent) {}

AssetAnimationSettingPanel::~AssetAnimationSettingPanel() = default;

bool AssetAnimationSettingPanel::setSelectedAnimation(int role, const QString& file) {
    return setAnimationOf(selectedClipModel<AssetTrackItemModel>(TrackContentMedia), role, file);
}

}  // namespace KYZUVideoEngine::Cutbench
