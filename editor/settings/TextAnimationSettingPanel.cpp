/*
 * Supplies the shared preset page with the text folders and tile size, and passes a chosen preset
 * on to the selected text clip's model.
 */
#include "editor/settings/TextAnimationSettingPanel.h"

#include "editor/helper/TrackContentType.h"
#include "editor/model/TextTrackItemModel.h"
#include "editor/settings/SelectedClip.h"

namespace KYZUVideoEngine::Cutbench {

TextAnimationSettingPanel::TextAnimationSettingPanel(QWidget* parent)
    : AnimationPresetSettingPanel(
          {QSize(95, 95), 8, AssetFolder::TextEntrance, AssetFolder::TextExit, AssetFolder::TextLoop},
          parent) {}

TextAnimationSettingPanel::~TextAnimationSettingPanel() = default;

bool TextAnimationSettingPanel::setSelectedAnimation(int role, const QString& file) {
    // The model is null here unless a text clip is selected.
    return setAnimationOf(selectedClipModel<TextTrackItemModel>(TrackContentText), role, file);
}

}  // namespace KYZUVideoEngine::Cutbench
