/*
 * Paints the tile that stands for a package entry while it is dragged. The constructor fixes the
 * fill colour and size from the kind and width, and paintEvent draws a rounded rectangle of that
 * size and puts the name on it, shortened to the room between the side margins.
 */
#include "editor/widgets/DragThumbnailWidget.h"

#include <QPainter>

#include "editor/helper/TextMeasures.h"
#include "editor/helper/TrackContentType.h"

namespace KYZUVideoEngine::Cutbench {

namespace {

constexpr int kTileHeight = 35;
constexpr int kTransitionWidth = 60;
constexpr int kCornerRadius = 6;
constexpr int kTextMargin = 5;

// Invalid for a kind without a colour of its own.
QColor tileColor(int kind) {
    switch (kind) {
        case TrackContentAudio:
            return QColor(5, 82, 104);
        case TrackContentText:
            return QColor(255, 236, 139);
        case TrackContentFilter:
            return QColor(30, 144, 255);
        case TrackContentEffect:
            return QColor(0, 255, 255);
        case TrackContentTransition:
            return QColor(147, 112, 219);
        case TrackContentSticker:
            return QColor(152, 245, 255);
        default:
            return QColor();
    }
}

}  // namespace

DragThumbnailWidget::DragThumbnailWidget(int kind, int width, const QString& text, QWidget* parent)
    : QWidget(parent), mText(text) {
    setWindowFlags(Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground, true);
    setStyleSheet(QStringLiteral("background-color:blue"));
    mFillColor = tileColor(kind);
    // A transition ignores the caller's width. This must come before mTileSize is built, as both
    // the fixed size and the painting use it.
    if (kind == TrackContentTransition) width = kTransitionWidth;
    mTextColor = QColor(255, 255, 255);
    mTileSize = QSize(width, kTileHeight);
    setFixedSize(mTileSize);
}

void DragThumbnailWidget::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.setPen(Qt::NoPen);
    painter.setBrush(mFillColor);
    painter.drawRoundedRect(QRect(QPoint(0, 0), mTileSize), kCornerRadius, kCornerRadius);

    painter.setPen(mTextColor);
    const int room = mTileSize.width() - 2 * kTextMargin;
    const QString text = elidedTextForWidth(mText, room, painter.font(), Qt::ElideRight);
    const int textW = textWidth(text, painter.font());
    // Even the shortened text can be wider than the room. A tile 8 wide has room 8 - 10 = -2, so
    // it stays a plain coloured block.
    if (room < textW) return;
    const int x = kTextMargin + (room - textW) / 2;
    // drawText takes the baseline, not the top: with a line height of 15, y is (35 + 15) / 2 = 25.
    const int y = (mTileSize.height() + fontLineHeight(painter.font())) / 2;
    painter.drawText(x, y, text);
}

}  // namespace KYZUVideoEngine::Cutbench
