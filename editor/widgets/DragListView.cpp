/*
 * Holds the rows of a drag-source list and decides what a click or a drag on them does. The state
 * mSpecialTiles tells which leading rows are tiles; the view and its delegate both derive tile
 * rows from it, so they have to agree on it. A click on a tile ends in a signal, for the "add"
 * tile after the user has picked a folder with packages in it. A left press remembers its row, and
 * the next move with the button held hands that row's entry to DragStart.
 */
#include "editor/widgets/DragListView.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QFile>
#include <QFileDialog>
#include <QMouseEvent>
#include <QStandardItemModel>

#include "Render/Edit/KYZUResource.h"
#include "editor/widgets/AssetItemData.h"
#include "editor/widgets/DragListDelegate.h"
#include "editor/widgets/FileDialogColumns.h"

namespace KYZUVideoEngine::Cutbench {

namespace {

const char* const kNonePicture = ":playerIcons/playerIcons/none.png";
const char* const kAddPicture = ":playerIcons/playerIcons/add.png";

// One prompt for all views, created on first use; while it is empty, chooseAssetFolders opens the
// dialog.
DragListView::FolderPrompt& folderPrompt() {
    static DragListView::FolderPrompt prompt;
    return prompt;
}

QStringList askWithDialog(const QString& title) {
    QFileDialog dialog(nullptr, QString(), QString(), QString());
    dialog.setWindowTitle(title);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setViewMode(QFileDialog::Detail);
    showColumnsWhole(dialog);
    if (dialog.exec() != QDialog::Accepted) return {};
    return dialog.selectedFiles();
}

// The engine's package type that a package kind of the "add" tile accepts;
// 0 accepts nothing.
KYEdit::KYZUResourceType resourceTypeOf(int packageKind) {
    using namespace KYEdit;
    switch (packageKind) {
        case 1:
            return KYZUResourceTypeTextBubble;
        case 2:
            return KYZUResourceTypeFilter;
        case 3:
            return KYZUResourceTypeVideoEffect;
        case 4:
            return KYZUResourceTypeTransition;
        case 5:
            return KYZUResourceTypeSticker;
        case 6:
            return KYZUResourceTypeTrackAnimation;
        case 7:
            return KYZUResourceTypeAnimation;
        case 8:
            return KYZUResourceTypeTextAnimation;
        default:
            return KYZUResourceTypeNone;
    }
}

bool isPackage(KYEdit::KYZUResourceType type, const QString& folder) {
    // Rejects the kinds that accept nothing before a resource is built from the folder.
    if (type == KYEdit::KYZUResourceTypeNone) return false;
    return KYEdit::KYZUResource(type, QFile::encodeName(folder).toStdString()).isValid();
}

AssetItemData tileData(int kind, const char* picture, const char* label) {
    AssetItemData item(QString(), kind);
    item.thumbnail = QPixmap(QString::fromLatin1(picture));
    item.fileName = QString::fromUtf8(label);
    return item;
}

}  // namespace

DragListView::DragListView(QWidget* parent) : CListView(parent), mModel(new QStandardItemModel(this)) {
    setMovement(QListView::Static);
    setDragDropMode(QAbstractItemView::DragOnly);
    setDragEnabled(true);
    // Has to come last: setMovement(Static) and the DragOnly mode each switch the acceptance of
    // drops off again.
    setAcceptDrops(true);
    connect(this, &CListView::signal_selectedItem, this, [this](QModelIndex& index) { onRowClicked(index); });
}

void DragListView::addNoneItem(int kind) {
    if (mSpecialTiles == 1 || mSpecialTiles == 3) return;
    // The state tells which tiles exist, not in which order they came. With "add" appended first,
    // state 3 would still take row 0 for "none", so the "none" tile has to be added first.
    mSpecialTiles = mSpecialTiles == 0 ? 1 : 3;
    // Reaches the delegate installed at this moment and no later one, so the delegate has to be
    // set before the tiles are added.
    if (auto* delegate = qobject_cast<DragListDelegate*>(itemDelegate()))
        delegate->setSpecialTiles(mSpecialTiles);
    appendTile(tileData(kind, kNonePicture, "无"));
}

void DragListView::addAddItem(int packageKind) {
    if (mSpecialTiles == 2 || mSpecialTiles == 3) return;
    mSpecialTiles = mSpecialTiles == 0 ? 2 : 3;
    if (auto* delegate = qobject_cast<DragListDelegate*>(itemDelegate()))
        delegate->setSpecialTiles(mSpecialTiles);
    mAddTileKind = packageKind;
    appendTile(tileData(0, kAddPicture, "添加素材"));
}

void DragListView::appendTile(const AssetItemData& item) {
    auto* row = new QStandardItem();
    row->setData(QVariant::fromValue(item), Qt::UserRole);
    mModel->appendRow(row);
    refreshModel();
}

// Setting the model again would make the view lay every row out anew, once
// per appended row.
void DragListView::refreshModel() {
    if (model() != mModel) setModel(mModel);
    viewport()->update();
}

AssetItemData DragListView::itemData(const QModelIndex& index) const {
    return index.data(Qt::UserRole).value<AssetItemData>();
}

void DragListView::setItemDragEnabled(bool enabled) {
    mItemDragEnabled = enabled;
}

void DragListView::setDragExec(DragExec exec) {
    mDragExec = std::move(exec);
}

// In state 3, row 0 is "none", row 1 is "add" and row 2 is the first ordinary entry, whose click
// does nothing here. specialTileAt in the delegate and isSpecialTileRow follow the same table;
// change them together.
void DragListView::onRowClicked(const QModelIndex& index) {
    const int row = index.row();
    if ((mSpecialTiles == 1 || mSpecialTiles == 3) && row == 0) {
        emit signal_noneEvent();
    } else if ((mSpecialTiles == 2 && row == 0) || (mSpecialTiles == 3 && row == 1)) {
        addAssetFolders();
    }
}

void DragListView::addAssetFolders() {
    const QStringList folders = chooseAssetFolders(mAddTileKind);
    // Nothing is emitted after a cancelled dialog, or when the chosen folder holds no package of
    // the kind.
    if (!folders.isEmpty()) emit signal_addAssetFiles(folders);
}

void DragListView::setFolderPrompt(FolderPrompt prompt) {
    folderPrompt() = std::move(prompt);
}

QStringList DragListView::chooseAssetFolders(int packageKind) {
    if (packageKind == 0) return {};
    const QString title = QString::fromUtf8("选择素材文件夹");
    const QStringList chosen = folderPrompt() ? folderPrompt()(title) : askWithDialog(title);
    if (chosen.isEmpty()) return {};
    // Further chosen paths are ignored.
    const QString folder = chosen.first();
    const KYEdit::KYZUResourceType type = resourceTypeOf(packageKind);
    // The chosen folder wins over its contents: when it is a package itself, its subfolders are
    // not looked at. Otherwise, of subfolders a, b and c with b not valid, the result is a and c
    // as absolute paths.
    if (isPackage(type, folder)) return {folder};
    // Never "." or "..": the parent of the chosen folder is no package of it.
    QStringList packages;
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        if (isPackage(type, entry.absoluteFilePath())) packages.append(entry.absoluteFilePath());
    }
    return packages;
}

bool DragListView::isSpecialTileRow(int row) const {
    if (mSpecialTiles == 1 || mSpecialTiles == 2) return row == 0;
    if (mSpecialTiles == 3) return row == 0 || row == 1;
    return false;
}

void DragListView::mousePressEvent(QMouseEvent* event) {
    QAbstractItemView::mousePressEvent(event);
    // A press on empty space stores an invalid index and so forgets the row pressed before; moves
    // then start no drag.
    if (event->buttons() & Qt::LeftButton) mPressedIndex = indexAt(event->pos());
}

// The base class is not called, so Qt's own item drag with its start distance does not begin here,
// nor does selecting by dragging the mouse.
void DragListView::mouseMoveEvent(QMouseEvent* event) {
    if (mPressedIndex.isValid() && isSpecialTileRow(mPressedIndex.row())) return;
    if (!(event->buttons() & Qt::LeftButton) || !mPressedIndex.isValid() || !mItemDragEnabled) return;
    // Normally returns only after the drop or cancel. mPressedIndex is still set then; the button
    // check above is what keeps a later move without the button from starting another drag.
    DragStart::run(this, itemData(mPressedIndex), DragStart::listViewStyle(), mDragExec);
}

void DragListView::mouseReleaseEvent(QMouseEvent* event) {
    CListView::mouseReleaseEvent(event);
}

// Accepts a drag whatever it carries, so the list does not show as a forbidden target while an
// entry is still over it.
void DragListView::dragEnterEvent(QDragEnterEvent* event) {
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

// Replaces the base handling, and with it the drop indicator and the scrolling at the edges.
void DragListView::dragMoveEvent(QDragMoveEvent* event) {
    event->acceptProposedAction();
}

// Empty so that the base class does not put dropped data into the model: a drop on the list
// changes nothing.
void DragListView::dropEvent(QDropEvent* /*event*/) {}

}  // namespace KYZUVideoEngine::Cutbench
