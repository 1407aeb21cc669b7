/*
 * Fills an icon grid with package tiles and handles their clicks and drags. Each entry is a list
 * row that gives the size, with a ListWidgetItem set on it as its widget. Clicks come in through
 * itemClicked and either emit the tile's path or open the import; presses remember a tile that a
 * later move may drag. setItemSize must come before the tiles it is meant for.
 */
#include "editor/widgets/ListWidget.h"

#include <QDragEnterEvent>
#include <QMouseEvent>

#include "editor/helper/TrackContentType.h"
#include "editor/widgets/AssetItemData.h"
#include "editor/widgets/DragListView.h"
#include "editor/widgets/ListWidgetItem.h"

namespace KYZUVideoEngine::Cutbench {

namespace {

const char* const kNonePicture = ":playerIcons/playerIcons/none.png";
const char* const kAddPicture = ":playerIcons/playerIcons/add.png";
const QSize kGridMargin(12, 30);
constexpr int kSpacing = 8;

// The kind of the entries of imported tiles; 0 gives them none.
int entryKindOf(int packageKind) {
    // For example, package kind 3 makes tiles whose entries are TrackContentEffect.
    switch (packageKind) {
        case 1:
            return TrackContentText;
        case 2:
            return TrackContentFilter;
        case 3:
            return TrackContentEffect;
        case 4:
            return TrackContentTransition;
        default:
            return 0;
    }
}

bool isSpecialPicture(const QString& picture) {
    return picture == QLatin1String(kNonePicture) || picture == QLatin1String(kAddPicture);
}

}  // namespace

ListWidget::ListWidget(QWidget* parent) : QListWidget(parent) {
    setMovement(QListView::Static);
    setDragDropMode(QAbstractItemView::DragOnly);
    setViewMode(QListView::IconMode);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSpacing(kSpacing);
    setResizeMode(QListView::Adjust);
    setContextMenuPolicy(Qt::CustomContextMenu);
    // Qt's own flag does not start drags here: mouseMoveEvent does not call the base class, so
    // mItemDragEnabled decides.
    setDragEnabled(true);
    connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { onItemClicked(item); });
}

void ListWidget::setItemSize(QSize size) {
    mTileSize = size;
    mGridSize = size + kGridMargin;
}

void ListWidget::setItemDragEnabled(bool enabled) {
    mItemDragEnabled = enabled;
}

void ListWidget::setDragExec(DragExec exec) {
    mDragExec = std::move(exec);
}

void ListWidget::addItem(const QString& path, int kind) {
    auto* row = new QListWidgetItem();
    row->setSizeHint(mGridSize);
    auto* tile = new ListWidgetItem(path, mTileSize, this);
    if (kind != 0) tile->setItemData(AssetItemData(path, kind));
    // Qualified because this class's addItem hides the base overloads. The row must be in the list
    // before setItemWidget, which needs its index.
    QListWidget::addItem(row);
    setItemWidget(row, tile);
}

void ListWidget::addItems(const QStringList& paths, int kind) {
    for (const QString& path : paths) addItem(path, kind);
}

void ListWidget::addAddItem(int packageKind) {
    // mSpecialTiles works as two bits: 1 for the "none" tile, 2 for the "add" tile, 3 for both.
    // After addNoneItem it is 1, this call makes it 3, and further calls of either return at once.
    if (mSpecialTiles == 2 || mSpecialTiles == 3) return;
    mSpecialTiles = mSpecialTiles == 0 ? 2 : 3;
    mAddTileKind = packageKind;
    addItem(QString::fromLatin1(kAddPicture), 0);
}

void ListWidget::addNoneItem() {
    if (mSpecialTiles == 1 || mSpecialTiles == 3) return;
    mSpecialTiles = mSpecialTiles == 0 ? 1 : 3;
    addItem(QString::fromLatin1(kNonePicture), 0);
}

void ListWidget::onItemClicked(QListWidgetItem* item) {
    auto* tile = qobject_cast<ListWidgetItem*>(itemWidget(item));
    if (!tile) return;
    // Compared by picture, because a tile made from a picture file has an empty path.
    if (tile->picturePath() == QLatin1String(kAddPicture)) {
        addAssetFolders();
    } else {
        emit signal_clicked(tile->path());
    }
}

void ListWidget::addAssetFolders() {
    const QStringList files = DragListView::chooseAssetFolders(mAddTileKind);
    // With nothing chosen, no tile is added and no signal goes out.
    if (files.isEmpty()) return;
    addItems(files, entryKindOf(mAddTileKind));
    emit signal_addAssetFiles(files);
}

void ListWidget::mousePressEvent(QMouseEvent* event) {
    // The base class comes first: it makes the pressed row current, which currentItem() then
    // reads.
    QAbstractItemView::mousePressEvent(event);
    if (!(event->buttons() & Qt::LeftButton)) return;
    QListWidgetItem* current = currentItem();
    mPressedTile = current ? qobject_cast<ListWidgetItem*>(itemWidget(current)) : nullptr;
}

void ListWidget::mouseMoveEvent(QMouseEvent* event) {
    // mPressedTile is a QPointer, so it reads as null once its tile has been deleted.
    if (!(event->buttons() & Qt::LeftButton) || !mPressedTile || !mItemDragEnabled) return;
    // The "none" and "add" tiles stand for no package and must not reach the timeline.
    if (isSpecialPicture(mPressedTile->picturePath())) return;
    DragStart::run(this, AssetItemData(mPressedTile->itemData()), DragStart::iconListStyle(), mDragExec);
}

void ListWidget::mouseReleaseEvent(QMouseEvent* event) {
    QListView::mouseReleaseEvent(event);
}

void ListWidget::dragEnterEvent(QDragEnterEvent* event) {
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void ListWidget::dragMoveEvent(QDragMoveEvent* event) {
    event->acceptProposedAction();
}

}  // namespace KYZUVideoEngine::Cutbench
