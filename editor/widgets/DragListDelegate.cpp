/*
 * Paints a row of a drag-source list in pieces. paintEntry insets the row and first offers it to
 * drawSpecialTile; when that declines, it reads the row's AssetItemData and draws the thumbnail
 * and then the name. The pieces share the band from thumbnailRect, so the thumbnail height has to
 * be set before painting for pictures and names to land in the right place. The selection and the
 * background are not part of paintEntry: a derived paint adds them.
 */
#include "editor/widgets/DragListDelegate.h"

#include <QPainter>
#include <QPainterPath>
#include <QTextOption>

#include "editor/helper/Geometry.h"
#include "editor/helper/ProjectFrameRate.h"
#include "editor/helper/TextMeasures.h"
#include "editor/helper/Theme.h"
#include "editor/helper/TimeText.h"
#include "editor/widgets/AssetItemData.h"

namespace KYZUVideoEngine::Cutbench {

namespace {

constexpr int kTextPixelSize = 12;
constexpr int kNameGap = 10;
constexpr int kNameWidth = 150;
constexpr int kBackgroundRadius = 16;
const QColor kNameColor(181, 181, 181);
const QColor kBackgroundColor(39, 39, 39);

struct SpecialTile {
    const char* picture;
    const char* label;
};

// The "add" tile is the first row of state 2 and the second of state 3;
// the "none" tile the first row of states 1 and 3.
const SpecialTile* specialTileAt(int tiles, int row) {
    // Static, because the caller gets a pointer to the tile that must outlive this call.
    static const SpecialTile kNone{":playerIcons/playerIcons/none.png", "无"};
    static const SpecialTile kAdd{":playerIcons/playerIcons/add.png", "添加素材"};
    if ((tiles == 2 && row == 0) || (tiles == 3 && row == 1)) return &kAdd;
    if ((tiles == 1 || tiles == 3) && row == 0) return &kNone;
    return nullptr;
}

void setPixelSize(QPainter* painter, int size) {
    QFont font = painter->font();
    font.setPixelSize(size);
    painter->setFont(font);
}

}  // namespace

DragListDelegate::DragListDelegate(QSize itemSize) : QStyledItemDelegate(nullptr), mItemSize(itemSize) {}

QSize DragListDelegate::sizeHint(const QStyleOptionViewItem& /*option*/, const QModelIndex& /*index*/) const {
    return mItemSize;
}

void DragListDelegate::setSpecialTiles(int tiles) {
    mSpecialTiles = tiles;
}

void DragListDelegate::setMargin(int margin) {
    mMargin = margin;
}

void DragListDelegate::setThumbnailHeight(int height) {
    mThumbnailHeight = height;
}

QRect DragListDelegate::thumbnailRect(const QRectF& rect) const {
    return QRect(static_cast<int>(rect.x()), static_cast<int>(rect.y()), static_cast<int>(rect.width()),
                 mThumbnailHeight);
}

// The render hints, and the pen and font that drawName sets, stay on the painter for an ordinary
// row, so a paint that draws more afterwards has to set its own or save the painter first.
void DragListDelegate::paintEntry(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
    if (!index.isValid()) return;
    const QRectF rect = QRectF(option.rect).adjusted(mMargin, mMargin, -mMargin, -mMargin);
    painter->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                            QPainter::SmoothPixmapTransform);
    if (drawSpecialTile(painter, rect, mSpecialTiles, index)) return;
    const auto item = index.data(Qt::UserRole).value<AssetItemData>();
    drawThumbnail(painter, rect, item);
    drawName(painter, rect, item.fileName);
}

bool DragListDelegate::drawSpecialTile(QPainter* painter, const QRectF& rect, int tiles,
                                       const QModelIndex& index) const {
    const SpecialTile* tile = specialTileAt(tiles, index.row());
    if (!tile) return false;
    painter->save();
    const QPixmap picture(QString::fromLatin1(tile->picture));
    const QString label = QString::fromUtf8(tile->label);
    // A tile without a picture or label is declined, and paintEntry then paints the row from its
    // own data like an ordinary entry. The restore keeps the painter's save stack balanced on this
    // early way out.
    if (picture.isNull() || label.isEmpty()) {
        painter->restore();
        return false;
    }
    const QRect band = thumbnailRect(rect);
    // The picture is drawn at half its pixel size and centred in the band. An 80x60 picture
    // becomes 40x30; in a band at (3, 3) of 94x60 it starts at x = 3 + 54 / 2 = 30 and y = 3 + 30
    // / 2 = 18.
    const int w = picture.width() / 2;
    const int h = picture.height() / 2;
    const int x = static_cast<int>(band.x() + static_cast<float>(band.width() - w) / 2.0f);
    const int y = static_cast<int>(band.y() + static_cast<float>(band.height() - h) / 2.0f);
    painter->drawPixmap(QRect(x, y, w, h), picture);
    drawName(painter, rect, label);
    painter->restore();
    return true;
}

void DragListDelegate::drawThumbnail(QPainter* painter, const QRectF& rect, const AssetItemData& item) const {
    const QRect band = thumbnailRect(rect);
    // The backdrop is stretched over the whole band without keeping its proportions, and goes
    // first so that the thumbnail lies on top.
    painter->drawPixmap(band, item.icon);
    if (!item.thumbnail.isNull()) {
        // One scale for both sides keeps the proportions, and the space left over is split evenly.
        // If the scale is 0.5, a 188x80 thumbnail becomes 94x40 and sits 10 pixels down in a band
        // of 94x60.
        const float s = fitScale(item.thumbnail.size(), band.size());
        const float w = static_cast<float>(item.thumbnail.width()) * s;
        const float h = static_cast<float>(item.thumbnail.height()) * s;
        const QRect target(static_cast<int>(band.x() + (band.width() - w) / 2.0f),
                           static_cast<int>(band.y() + (band.height() - h) / 2.0f), static_cast<int>(w),
                           static_cast<int>(h));
        painter->drawPixmap(target, item.thumbnail);
    }
    if (item.mediaType != 2) return;
    painter->save();
    painter->setPen(Qt::white);
    setPixelSize(painter, kTextPixelSize);
    // The default text option puts the duration at the top left of the band.
    painter->drawText(QRectF(band),
                      formatFrameTime(item.durationFrames, ProjectFrameRate::current(), true, false),
                      QTextOption());
    painter->restore();
}

void DragListDelegate::drawName(QPainter* painter, const QRectF& rect, const QString& name) const {
    // The rectangle keeps the full row height and so reaches below the row, which does not move
    // the text: without a vertical flag it is drawn at the top. With y = 3 and a band of 60 the
    // name starts at 73.
    const QRectF textRect(rect.x(), rect.y() + mThumbnailHeight + kNameGap, rect.width(), rect.height());
    painter->setPen(kNameColor);
    setPixelSize(painter, kTextPixelSize);
    // The font size has to be set before this, since the name is measured with the painter's font.
    // The cut is at a fixed 150 pixels, whatever the width of the rectangle.
    const QString text = elidedTextForWidth(name, kNameWidth, painter->font(), Qt::ElideRight);
    painter->drawText(textRect, Qt::AlignHCenter, text);
}

// Fills the whole row, margin included, so it belongs before paintEntry; called later it would lie
// over the entry.
void DragListDelegate::drawSelection(QPainter* painter, const QStyleOptionViewItem& option) const {
    if (!(option.state & QStyle::State_Selected)) return;
    painter->save();
    painter->setBrush(accentColor());
    painter->setPen(accentColor());
    painter->drawRoundedRect(option.rect, 0, 0);
    painter->restore();
}

// The fill is opaque and would hide a thumbnail or name painted before it.
void DragListDelegate::drawBackground(QPainter* painter, const QRectF& rect) const {
    painter->save();
    painter->setBrush(kBackgroundColor);
    painter->setPen(Qt::NoPen);
    QPainterPath path;
    path.addRoundedRect(rect, kBackgroundRadius, kBackgroundRadius);
    painter->fillPath(path, kBackgroundColor);
    painter->restore();
}

}  // namespace KYZUVideoEngine::Cutbench
