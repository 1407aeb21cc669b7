/*
 * Fills the media library with one model row per imported path and can bring a given row into
 * view. The constructor sets up the delegate and dragging, and every path then goes through
 * addFile, which builds the row and refreshes.
 */
#include "editor/panels/AssetList.h"

#include <QStandardItemModel>

#include "editor/helper/TrackContentType.h"
#include "editor/panels/AssetListDelegate.h"
#include "editor/panels/LibraryRows.h"

namespace KYZUVideoEngine::Cutbench {

AssetList::AssetList(QWidget* parent)
    : DragListView(parent), mDelegate(new AssetListDelegate(QSize(160, 110))) {
    // The view doesn't own its delegate, so parenting makes the list delete it.
    mDelegate->setParent(this);
    setUpLibraryList(this, mDelegate);
    setItemDragEnabled(true);
}

AssetList::~AssetList() = default;

void AssetList::addFile(const QString& path) {
    itemModel()->appendRow(assetRow(AssetItemData(path, TrackContentMedia)));
    refreshModel();
}

void AssetList::addFiles(const QStringList& paths) {
    for (const QString& path : paths) addFile(path);
    refreshModel();
}

int AssetList::rowCount() const {
    return itemModel()->rowCount();
}

void AssetList::showFromRow(int row) {
    const QModelIndex index = itemModel()->index(row, 0);
    // A row outside the model gives an invalid index, and the view stays put.
    if (index.isValid()) scrollTo(index, QAbstractItemView::PositionAtTop);
}

}  // namespace KYZUVideoEngine::Cutbench
