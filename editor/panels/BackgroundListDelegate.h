#pragma once

#include <QSize>
#include <QStyledItemDelegate>

namespace KYZUVideoEngine::Cutbench {

struct BackgroundItemData;

// The background list's rows: a black rounded tile inset by the margin,
// the backdrop stretched over the picture band at its top, the picture
// fitted in the middle of the band and the caption in white over it.
// GUI thread.
class BackgroundListDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    explicit BackgroundListDelegate(QSize itemSize);

    void setImageHeight(int height);
    void setMargin(int margin);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    void paintRoundedBackground(QPainter* painter, const QRectF& rect) const;
    void paintItem(QPainter* painter, const QRectF& rect, const BackgroundItemData& item) const;
    // The accent colour over the whole row while it is selected.
    void paintSelection(QPainter* painter, const QStyleOptionViewItem& option) const;

private:
    QSize mItemSize;
    int mMargin = 3;
    int mImageHeight = 0;
};

}  // namespace KYZUVideoEngine::Cutbench
