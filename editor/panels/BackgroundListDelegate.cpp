/*
 * Paints a background row in layers: a black rounded tile, then the backdrop, the fitted picture
 * and the caption. paint insets the row's rectangle and reads the item from the model, and the
 * helpers draw inside that rectangle. The item size, margin and picture height are plain settings
 * read when they are needed.
 */
#include "editor/panels/BackgroundListDelegate.h"

#include <QPainter>
#include <QPainterPath>

#include "editor/helper/Geometry.h"
#include "editor/helper/Theme.h"
#include "editor/panels/BackgroundItemData.h"

namespace KYZUVideoEngine::Cutbench {

namespace {

constexpr int kCornerRadius = 16;
constexpr int kCaptionPixelSize = 15;

}  // namespace

BackgroundListDelegate::BackgroundListDelegate(QSize itemSize)
    : QStyledItemDelegate(nullptr), mItemSize(itemSize) {}

// Only stored, with no repaint asked for. The initial height is 0, so the list sets it before any
// row is painted.
void BackgroundListDelegate::setImageHeight(int height) {
    mImageHeight = height;
}

// The inset applies to each side and leaves sizeHint unchanged.
void BackgroundListDelegate::setMargin(int margin) {
    mMargin = margin;
}

QSize BackgroundListDelegate::sizeHint(const QStyleOptionViewItem& /*option*/,
                                       const QModelIndex& /*index*/) const {
    return mItemSize;
}

void BackgroundListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const {
    if (!index.isValid()) return;
    // With margin 3, a 160 x 110 row leaves a tile of 154 x 104 at (3, 3).
    const QRectF rect = QRectF(option.rect).adjusted(mMargin, mMargin, -mMargin, -mMargin);
    painter->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                            QPainter::SmoothPixmapTransform);
    // A row without this data yields a default item, so only the black tile shows.
    const auto item = index.data(Qt::UserRole).value<BackgroundItemData>();
    // The fill is opaque and has to come before the picture.
    paintRoundedBackground(painter, rect);
    paintItem(painter, rect, item);
}

void BackgroundListDelegate::paintRoundedBackground(QPainter* painter, const QRectF& rect) const {
    painter->save();
    painter->setBrush(QColor(0, 0, 0, 255));
    painter->setPen(Qt::NoPen);
    QPainterPath path;
    // Absolute size keeps the radius at 16 units whatever the tile's proportions.
    path.addRoundedRect(rect, kCornerRadius, kCornerRadius, Qt::AbsoluteSize);
    painter->fillPath(path, QColor(0, 0, 0, 255));
    painter->restore();
}

void BackgroundListDelegate::paintItem(QPainter* painter, const QRectF& rect,
                                       const BackgroundItemData& item) const {
    const QRect area(static_cast<int>(rect.x()), static_cast<int>(rect.y()), static_cast<int>(rect.width()),
                     mImageHeight);
    // A null backdrop draws nothing, which leaves the black tile visible on the caption-only rows.
    painter->drawPixmap(area, item.backdrop);
    if (!item.image.isNull()) {
        const float s = fitScale(item.image.size(), area.size());
        const float w = static_cast<float>(item.image.width()) * s;
        const float h = static_cast<float>(item.image.height()) * s;
        // Half of the spare space goes to each side: in a 154 x 80 band at x 3, a 160 x 160
        // picture at scale 0.5 is 80 x 80 and starts at x 3 + 37 = 40.
        painter->drawPixmap(QRect(static_cast<int>(area.x() + (area.width() - w) / 2.0f),
                                  static_cast<int>(area.y() + (area.height() - h) / 2.0f),
                                  static_cast<int>(w), static_cast<int>(h)),
                            item.image);
    }
    painter->setPen(Qt::white);
    QFont font = painter->font();
    font.setPixelSize(kCaptionPixelSize);
    painter->setFont(font);
    // Centred in the picture band, not in the whole tile, and drawn last so it lies over the
    // picture.
    painter->drawText(area, Qt::AlignCenter, item.caption);
}

// Uses the row's full rectangle without paint's inset, so the margin round the tile is covered
// too.
void BackgroundListDelegate::paintSelection(QPainter* painter, const QStyleOptionViewItem& option) const {
    if (!(option.state & QStyle::State_Selected)) return;
    painter->save();
    painter->setBrush(accentColor());
    painter->setPen(accentColor());
    painter->drawRect(option.rect);
    painter->restore();
}

}  // namespace KYZUVideoEngine::Cutbench
