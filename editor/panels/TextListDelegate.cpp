/*
 * Paints one text tile: a special tile if the base class draws one, else the caption or picture
 * with the name after it.
 */
#include "editor/panels/TextListDelegate.h"

#include <QPainter>

#include "editor/panels/LibraryRows.h"
#include "editor/widgets/AssetItemData.h"

namespace KYZUVideoEngine::Cutbench {

TextListDelegate::TextListDelegate(QSize itemSize) : DragListDelegate(itemSize) {}

void TextListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    if (!index.isValid()) return;
    const QRectF rect = QRectF(option.rect).adjusted(mMargin, mMargin, -mMargin, -mMargin);
    painter->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                            QPainter::SmoothPixmapTransform);
    const auto item = index.data(Qt::UserRole).value<AssetItemData>();
    if (drawSpecialTile(painter, rect, mSpecialTiles, index)) return;
    // mSpecialTiles is not used as a plain count: 3 puts the default text at row 2, 0 at row 0,
    // and other values at row 1.
    const int defaultTextRow = mSpecialTiles == 3 ? 2 : (mSpecialTiles == 0 ? 0 : 1);
    if (index.row() == defaultTextRow) {
        // Save and restore keep the white pen from reaching drawName below.
        painter->save();
        painter->setPen(Qt::white);
        painter->drawText(rect, Qt::AlignCenter, item.fileName);
        painter->restore();
    } else {
        drawThumbnail(painter, rect, item);
    }
    drawName(painter, rect, item.fileName);
}

void TextListDelegate::drawThumbnail(QPainter* painter, const QRectF& rect, const AssetItemData& item) const {
    // A false result means that nothing was drawn yet, so the base class can draw the whole
    // picture.
    if (!drawHalfSizePicture(painter, thumbnailRect(rect), item))
        DragListDelegate::drawThumbnail(painter, rect, item);
}

}  // namespace KYZUVideoEngine::Cutbench
