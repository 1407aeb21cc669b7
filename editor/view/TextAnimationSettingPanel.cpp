/*
 * Sets up the shared animation preset panel with the entrance, exit and loop folders for text, and
 * writes a chosen preset file into the model of the selected text clip.
 */
#include "editor/view/TextAnimationSettingPanel.h"

#include "editor/model/TextTrackItemModel.h"
#include "editor/model/TrackContentType.h"
#include "editor/view/SelectedClip.h"

namespace KYZUVideoEngine::Cutbench {

TextAnimationSettingPanel::TextAnimationSettingPanel(QWidget* parent)
    : AnimationPresetSettingPanel(
          {QSize(95, 95), 8, AssetFolder::TextEntrance, AssetFolder::TextExit, AssetFolder::TextLoop},
          parent) {}

TextAnimationSettingPanel::~TextAnimationSettingPanel() = default;

bool TextAnimationSettingPanel::setSelectedAnimation(int role, const QString& file) {
    TextTrackItemModel* model = selectedClipModel<TextTrackItemModel>(TrackContentText);
    // Without a selected text clip no model is touched and the caller gets false.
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
