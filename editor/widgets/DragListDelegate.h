#pragma once

#include <QSize>
#include <QStyledItemDelegate>

namespace KYZUVideoEngine::Cutbench {

struct AssetItemData;

// The base of the drag-source lists' delegates: every row has one size, and
// the parts of a row are painted by operations that a list's delegate
// composes in its paint and may replace one by one: the "none" and "add"
// tiles, the thumbnail over its backdrop with a video's duration, the name
// under the thumbnail, the selection and a rounded background. The
// thumbnail band is the top mThumbnailHeight pixels of the painted
// rectangle. GUI thread.
class DragListDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    explicit DragListDelegate(QSize itemSize);

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The special tiles the view holds: 0 none, 1 "none", 2 "add", 3 both.
    void setSpecialTiles(int tiles);
    void setMargin(int margin);
    void setThumbnailHeight(int height);

    virtual void drawSelection(QPainter* painter, const QStyleOptionViewItem& option) const;
    virtual void drawThumbnail(QPainter* painter, const QRectF& rect, const AssetItemData& item) const;
    virtual void drawName(QPainter* painter, const QRectF& rect, const QString& name) const;
    virtual void drawBackground(QPainter* painter, const QRectF& rect) const;
    // True when the row is a special tile, which it then painted.
    virtual bool drawSpecialTile(QPainter* painter, const QRectF& rect, int tiles,
                                 const QModelIndex& index) const;

protected:
    // The row as the lists paint it: inset by the margin, the special tile,
    // or else the entry's thumbnail and name.
    void paintEntry(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
    // The thumbnail band of a painted rectangle, in whole pixels.
    QRect thumbnailRect(const QRectF& rect) const;

    QSize mItemSize;
    int mMargin = 3;
    int mThumbnailHeight = 0;
    int mSpecialTiles = 0;
};

}  // namespace KYZUVideoEngine::Cutbench
