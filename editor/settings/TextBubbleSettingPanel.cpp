/*
 * Lists the default row and the library's bubble folders, writes the path of a selected row into
 * the selected text clip and then signals the change.
 */
#include "editor/settings/TextBubbleSettingPanel.h"

#include <QVBoxLayout>

#include "editor/helper/AssetFolders.h"
#include "editor/helper/TrackContentType.h"
#include "editor/model/TextTrackItemModel.h"
#include "editor/panels/TextList.h"
#include "editor/settings/SelectedClip.h"
#include "editor/widgets/AssetItemData.h"

namespace KYZUVideoEngine::Cutbench {

TextBubbleSettingPanel::TextBubbleSettingPanel(QWidget* parent) : ScrollSettingPanel(parent) {
    // contentLayout() is null from here on, so the list goes into mMainLayout instead.
    removeScrollArea();
    mBubbleList = new TextList;
    mBubbleList->addDefaultText();
    mBubbleList->setItemDragEnabled(false);
    mMainLayout->addWidget(mBubbleList, 0);
    connect(mBubbleList, &CListView::signal_selectedItem, this, [this](QModelIndex& index) {
        auto* model = selectedClipModel<TextTrackItemModel>(TrackContentText);
        if (!model || !index.isValid()) return;
        model->setBubble(mBubbleList->itemData(index).path);
        emit signal_ValueChangged();
    });
    // Added after addDefaultText(), which keeps the default row first.
    for (const QString& folder : assetFolders(AssetFolder::TextBubble)) mBubbleList->addTextItem(folder);
}

TextBubbleSettingPanel::~TextBubbleSettingPanel() = default;

void TextBubbleSettingPanel::updateParamToModel() {}

}  // namespace KYZUVideoEngine::Cutbench
