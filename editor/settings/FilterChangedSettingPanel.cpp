/*
 * Lists the library's filter folders as rows and writes a chosen row's path to the selected filter
 * clip. The list holds the paths, and the clip is looked up afresh at each choice.
 */
#include "editor/settings/FilterChangedSettingPanel.h"

#include <QVBoxLayout>

#include "editor/helper/AssetFolders.h"
#include "editor/helper/TrackContentType.h"
#include "editor/model/FilterTrackItemModel.h"
#include "editor/panels/FilterList.h"
#include "editor/settings/SelectedClip.h"
#include "editor/widgets/AssetItemData.h"

namespace KYZUVideoEngine::Cutbench {

FilterChangedSettingPanel::FilterChangedSettingPanel(QWidget* parent) : ScrollSettingPanel(parent) {
    removeScrollArea();
    mFilterList = new FilterList;
    mFilterList->setItemDragEnabled(false);
    mMainLayout->addWidget(mFilterList, 0);
    connect(mFilterList, &CListView::signal_selectedItem, this, [this](QModelIndex& index) {
        auto* model = selectedClipModel<FilterTrackItemModel>(TrackContentFilter);
        // Both checks come before the row's data is read: without a filter clip or a valid row,
        // nothing is written and no change is announced.
        if (!model || !index.isValid()) return;
        model->setPath(mFilterList->itemData(index).path);
        emit signal_ValueChangged();
    });
    // Rows are added once, at construction, and updateParamToModel leaves them alone.
    for (const QString& folder : assetFolders(AssetFolder::Filter)) mFilterList->addFilter(folder);
}

FilterChangedSettingPanel::~FilterChangedSettingPanel() = default;

void FilterChangedSettingPanel::updateParamToModel() {}

}  // namespace KYZUVideoEngine::Cutbench
