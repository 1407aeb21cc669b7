/*
 * Paints filter rows through the shared paintEntry, but with its own way of drawing the thumbnail.
 */
#include "editor/panels/FilterListDelegate.h"

#include <QPainter>

#include "editor/panels/LibraryRows.h"
#include "editor/widgets/AssetItemData.h"

namespace KYZUVideoEngine::Cutbench {

FilterListDelegate::FilterListDelegate(QSize itemSize) : DragListDelegate(itemSize) {}

void FilterListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    paintEntry(painter, option, index);
}

void FilterListDelegate::drawThumbnail(QPainter* painter, const QRectF& rect,
                                       const AssetItemData& item) const {
    // The half-size drawing is tried first, within thumbnailRect; when it reports false, the base
    // class draws instead and gets the full rect, not the reduced one.
    if (!drawHalfSizePicture(painter, thumbnailRect(rect), item))
        DragListDelegate::drawThumbnail(painter, rect, item);
}

}  // namespace KYZUVideoEngine::Cutbench
