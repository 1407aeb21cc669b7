/*
 * Fills a tile list with the library's effect folders and writes a clicked tile's path to the
 * selected effect clip. The clip is looked up at each click and not stored, so the page can
 * outlive a selection.
 */
#include "editor/settings/EffectChangedSettingPanel.h"

#include <QVBoxLayout>

#include "editor/helper/AssetFolders.h"
#include "editor/helper/TrackContentType.h"
#include "editor/model/EffectTrackItemModel.h"
#include "editor/settings/SelectedClip.h"
#include "editor/widgets/ListWidget.h"

namespace KYZUVideoEngine::Cutbench {

EffectChangedSettingPanel::EffectChangedSettingPanel(QWidget* parent) : ScrollSettingPanel(parent) {
    removeScrollArea();
    mPresetList = new ListWidget;
    mPresetList->setItemSize(QSize(67, 120));
    mMainLayout->addWidget(mPresetList, 0);
    connect(mPresetList, &ListWidget::signal_clicked, this, [this](const QString& file) {
        auto* model = selectedClipModel<EffectTrackItemModel>(TrackContentEffect);
        // Without a selected effect clip the click changes nothing and sends no signal.
        if (!model) return;
        model->setPath(file);
        emit signal_ValueChangged();
    });
    // The folders are read once, at construction; a refresh of the page does not list them again.
    for (const QString& folder : assetFolders(AssetFolder::VideoEffect)) mPresetList->addItem(folder, 0);
}

EffectChangedSettingPanel::~EffectChangedSettingPanel() = default;

void EffectChangedSettingPanel::updateParamToModel() {}

}  // namespace KYZUVideoEngine::Cutbench
