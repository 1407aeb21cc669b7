#pragma once

#include <QListWidget>
#include <QPointer>
#include <QSize>
#include <QStringList>

#include "editor/widgets/DragStart.h"

namespace KYZUVideoEngine::Cutbench {

class ListWidgetItem;

// A grid of package tiles (video effects, transitions, clip animations),
// each a ListWidgetItem. It may hold one "none" and one "add" tile, known
// by their pictures, anywhere. A click on a tile reports its path (empty
// for "none"); a click on "add" imports package folders, which become new
// tiles. With dragging enabled a left-button move drags the pressed tile's
// entry onto the timeline. GUI thread.
class ListWidget : public QListWidget {
    Q_OBJECT

public:
    explicit ListWidget(QWidget* parent = nullptr);

    // Tiles added from now on: pictures of the size in rows 12 wider and
    // 30 higher.
    void setItemSize(QSize size);
    void setItemDragEnabled(bool enabled);
    // One tile; a kind other than 0 gives it the entry of the path.
    void addItem(const QString& path, int kind);
    void addItems(const QStringList& paths, int kind);
    // Appends the "add" tile, once; the first package kind stays.
    void addAddItem(int packageKind);
    void addNoneItem();
    // The "add" tile's action: the chosen packages become tiles, then go
    // out through signal_addAssetFiles.
    void addAssetFolders();
    // Tests run drags without QDrag::exec; an empty function restores it.
    void setDragExec(DragExec exec);

signals:
    void signal_clicked(QString file);
    void signal_addAssetFiles(QStringList files);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;

private:
    void onItemClicked(QListWidgetItem* item);

    QSize mGridSize{100, 100};
    QSize mTileSize{90, 90};
    QPointer<ListWidgetItem> mPressedTile;
    bool mItemDragEnabled = false;
    int mSpecialTiles = 0;
    int mAddTileKind = 0;
    DragExec mDragExec;
};

}  // namespace KYZUVideoEngine::Cutbench
