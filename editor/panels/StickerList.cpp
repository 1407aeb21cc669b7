/*
 * Fills a draggable list with one sticker row per path, whether added singly or through the list's
 * signal_addAssetFiles.
 */
#include "editor/panels/StickerList.h"

#include <QStandardItemModel>

#include "editor/helper/TrackContentType.h"
#include "editor/panels/LibraryRows.h"
#include "editor/panels/StickerListDelegate.h"

namespace KYZUVideoEngine::Cutbench {

StickerList::StickerList(QWidget* parent)
    : DragListView(parent), mDelegate(new StickerListDelegate(QSize(160, 110))) {
    mDelegate->setParent(this);
    setUpLibraryList(this, mDelegate);
    setItemDragEnabled(true);
    connect(this, &DragListView::signal_addAssetFiles, this, &StickerList::addStickers);
}

StickerList::~StickerList() = default;

void StickerList::addSticker(const QString& path) {
    // The model takes ownership of the new row.
    itemModel()->appendRow(assetRow(AssetItemData(path, TrackContentSticker)));
    refreshModel();
}

void StickerList::addStickers(const QStringList& paths) {
    // Each addSticker refreshes by itself, so three paths cause four refreshes and an empty list
    // causes one.
    for (const QString& path : paths) addSticker(path);
    refreshModel();
}

}  // namespace KYZUVideoEngine::Cutbench
