/*
 * Fills a draggable list with text rows, made from paths or, for the default text, by hand.
 */
#include "editor/panels/TextList.h"

#include <QStandardItemModel>

#include "editor/helper/TrackContentType.h"
#include "editor/model/ProjectModel.h"
#include "editor/panels/LibraryRows.h"
#include "editor/panels/TextListDelegate.h"

namespace KYZUVideoEngine::Cutbench {

TextList::TextList(QWidget* parent) : DragListView(parent), mDelegate(new TextListDelegate(QSize(160, 110))) {
    mDelegate->setParent(this);
    setUpLibraryList(this, mDelegate);
    setItemDragEnabled(true);
    connect(this, &DragListView::signal_addAssetFiles, this, &TextList::addTextItems);
}

TextList::~TextList() = default;

void TextList::addTextItem(const QString& path) {
    itemModel()->appendRow(assetRow(AssetItemData(path, TrackContentText)));
    refreshModel();
}

void TextList::addTextItems(const QStringList& paths) {
    for (const QString& path : paths) addTextItem(path);
    refreshModel();
}

// TextListDelegate finds the default text by its row number and not by its content, so this row
// has to be added before the packages.
void TextList::addDefaultText() {
    AssetItemData item;
    item.kind = TrackContentText;
    item.fileName = QString::fromUtf8("默认文字");
    // Counted at the project's rate at this moment, 150 frames at 30 fps; the row keeps that
    // number.
    item.durationFrames = 5 * ProjectModel::instance()->fps();
    itemModel()->appendRow(assetRow(item));
    refreshModel();
}

}  // namespace KYZUVideoEngine::Cutbench
