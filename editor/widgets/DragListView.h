#pragma once

#include <functional>

#include <QModelIndex>
#include <QPersistentModelIndex>
#include <QStringList>

#include "editor/widgets/CListView.h"
#include "editor/widgets/DragStart.h"

class QStandardItemModel;

namespace KYZUVideoEngine::Cutbench {

struct AssetItemData;

// The list from which the user drags media and packages onto the timeline.
// Its rows carry an AssetItemData under Qt::UserRole; subclasses fill the
// model and call refreshModel. It may begin with a "none" tile (a click
// means "choose nothing") and an "add" tile (a click imports package
// folders through chooseAssetFolders); tiles are known by their row, so
// they come before every other row, "none" first. A left-button move from
// an ordinary row drags it at once (no minimum distance). GUI thread.
class DragListView : public CListView {
    Q_OBJECT

public:
    // Asks the user for a folder under the given window title: the chosen
    // paths, empty when cancelled.
    using FolderPrompt = std::function<QStringList(const QString& title)>;

    explicit DragListView(QWidget* parent = nullptr);

    // Appends the "none" tile, once, carrying the kind.
    void addNoneItem(int kind);
    // Appends the "add" tile, once; the first package kind stays.
    void addAddItem(int packageKind);
    // Shows the model's rows; attaches the model only the first time.
    void refreshModel();
    // The entry of a row, a default one for an index without it.
    AssetItemData itemData(const QModelIndex& index) const;
    void setItemDragEnabled(bool enabled);
    // The "add" tile's action: the chosen packages go out through
    // signal_addAssetFiles; the view adds no rows itself.
    void addAssetFolders();

    // The package folders the user picks for a package kind (1 text
    // bubbles, 2 filters, 3 video effects, 4 transitions, 5 stickers,
    // 6 track animations, 7 animations, 8 text animations; 0 asks nothing,
    // any other kind accepts nothing): the chosen folder when it is a valid
    // package of the kind, else its valid packages one level down in name
    // order. Both drag-source lists ask through it.
    static QStringList chooseAssetFolders(int packageKind);
    // Tests answer in the dialog's place; an empty function restores the
    // modal folder dialog.
    static void setFolderPrompt(FolderPrompt prompt);
    // Tests run drags without QDrag::exec; an empty function restores it.
    void setDragExec(DragExec exec);

signals:
    void signal_addAssetFiles(QStringList fileList);
    void signal_noneEvent();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

    // The model the subclasses append their rows to.
    QStandardItemModel* itemModel() const { return mModel; }

private:
    void appendTile(const AssetItemData& item);
    void onRowClicked(const QModelIndex& index);
    bool isSpecialTileRow(int row) const;

    int mSpecialTiles = 0;
    // Follows its row when rows before it go.
    QPersistentModelIndex mPressedIndex;
    bool mItemDragEnabled = true;
    int mAddTileKind = 0;
    QStandardItemModel* mModel = nullptr;
    DragExec mDragExec;
};

}  // namespace KYZUVideoEngine::Cutbench
