/*
 * Fills a tile list with the library's effects and writes the clicked tile's file into the
 * selected media clip, then emits the change. Data flows one way, from the list to the clip.
 */
#include "editor/settings/AssetEffectSettingPanel.h"

#include <QVBoxLayout>

#include "editor/helper/AssetFolders.h"
#include "editor/helper/TrackContentType.h"
#include "editor/model/AssetTrackItemModel.h"
#include "editor/settings/SelectedClip.h"
#include "editor/widgets/ListWidget.h"

namespace KYZUVideoEngine::Cutbench {

AssetEffectSettingPanel::AssetEffectSettingPanel(QWidget* parent) : ScrollSettingPanel(parent) {
    removeScrollArea();
    mPresetList = new ListWidget;
    mPresetList->setItemSize(QSize(67, 120));
    mPresetList->addNoneItem();
    // The add tile imports video-effect packages.
    mPresetList->addAddItem(3);
    mMainLayout->addWidget(mPresetList, 0);
    connect(mPresetList, &ListWidget::signal_clicked, this, [this](const QString& file) {
        // Without a media clip the click ends here, and no change is reported.
        auto* model = selectedClipModel<AssetTrackItemModel>(TrackContentMedia);
        if (!model) return;
        model->setVideoEffect(file);
        emit signal_ValueChangged();
    });
    // The folders are read once, at construction, and come after the two fixed tiles; a refresh of
    // the page does not read them again.
    for (const QString& folder : assetFolders(AssetFolder::VideoEffect)) mPresetList->addItem(folder, 0);
}

AssetEffectSettingPanel::~AssetEffectSettingPanel() = default;

void AssetEffectSettingPanel::updateParamToModel() {}

}  // namespace KYZUVideoEngine::Cutbench
