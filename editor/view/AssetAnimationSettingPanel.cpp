/*
 * Sets up the shared animation preset panel with the entrance, exit and loop folders for video,
 * and writes a chosen preset file into the model of the selected media clip.
 */
#include "editor/view/AssetAnimationSettingPanel.h"

#include "editor/model/AssetTrackItemModel.h"
#include "editor/model/TrackContentType.h"
#include "editor/view/SelectedClip.h"

namespace KYZUVideoEngine::Cutbench {

AssetAnimationSettingPanel::AssetAnimationSettingPanel(QWidget* parent)
    : AnimationPresetSettingPanel(
          {QSize(67, 120), 7, AssetFolder::VideoEntrance, AssetFolder::VideoExit, AssetFolder::VideoLoop},
          parent) {}

AssetAnimationSettingPanel::~AssetAnimationSettingPanel() = default;

bool AssetAnimationSettingPanel::setSelectedAnimation(int role, const QString& file) {
    AssetTrackItemModel* model = selectedClipModel<AssetTrackItemModel>(TrackContentMedia);
    // Without a selected media clip nothing is set and the caller gets false.
    if (!model) return false;
    // Role 0 is the entrance and 1 the exit; any other value sets the loop.
    if (role == 0) {
        model->setEntranceAnimation(file);
    } else if (role == 1) {
        model->setExitAnimation(file);
    } else {
        model->setLoopAnimation(file);
    }
    return true;
}

}  // namespace KYZUVideoEngine::Cutbench
