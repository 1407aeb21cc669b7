// How a clip bar paints: a media clip as its strip of thumbnails, an audio
// clip as its waveform from its in-point, every other kind as a bar of its
// colour; dimmed unless it is the selected clip of a shown row; the name on
// every kind but media (a text clip's words).
#include <algorithm>

#include <QGraphicsScene>
#include <QPainter>
#include <QPainterPath>

#include "editor/helper/ImageCache.h"
#include "editor/helper/TextMeasures.h"
#include "editor/helper/TrackContentType.h"
#include "editor/model/ItemModel.h"
#include "editor/model/ProjectModel.h"
#include "editor/timeline/TimelineWaveform.h"
#include "editor/timeline/TrackControllerItem.h"
#include "editor/timeline/TrackControllerManager.h"
#include "editor/timeline/TrackControllerObject.h"

namespace KYZUVideoEngine::Cutbench {

namespace {

constexpr qreal kCornerRadius = 6;
constexpr int kNameMargin = 5;

TrackControllerManager& timeline() {
    return *TrackControllerManager::instance();
}

// A part of a picture drawn into the bar, showing only inside the bar's
// rounded rectangle (a clip of the painter: the picture is not copied).
void drawRounded(QPainter& painter, const QRectF& bar, const QPixmap& picture, const QRectF& part) {
    painter.save();
    QPainterPath outline;
    outline.addRoundedRect(bar, kCornerRadius, kCornerRadius);
    painter.setClipPath(outline, Qt::IntersectClip);
    painter.drawPixmap(bar, picture, part);
    painter.restore();
}

}  // namespace

void TrackControllerItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* /*option*/,
                                QWidget* /*widget*/) {
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF bar = itemRect();
    bool drawn = false;
    if (mKind == TrackContentMedia) {
        paintStrip(*painter);
        drawn = true;
    } else if (mKind == TrackContentAudio) {
        drawn = paintWaveform(*painter);
    }
    if (!drawn) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(mBarColor);
        painter->drawRoundedRect(bar, kCornerRadius, kCornerRadius);
    }
    const bool rowShown = !mTrackObject || mTrackObject->isShown();
    if (!mCurrent || !rowShown) {
        if (mTrackObject) mShadeAlpha = rowShown ? 150 : 235;
        painter->setPen(Qt::NoPen);
        painter->setBrush(QColor(0, 0, 0, mShadeAlpha));
        painter->drawRoundedRect(bar, kCornerRadius, kCornerRadius);
    }
    if (mKind != TrackContentMedia) paintName(*painter);
}

void TrackControllerItem::paintStrip(QPainter& painter) const {
    if (mWidth <= 0) return;
    const QPixmap strip = ImageCache::instance()->clipStripPixmap(mPath, QSize(mWidth, mHeight));
    if (strip.isNull()) return;
    drawRounded(painter, itemRect(), strip, QRectF(0, 0, mWidth, mHeight));
}

// The picture is as wide as the whole file at the current scale (or
// narrower, then stretched), and scrolls with the in-point; its x is worked
// in 64 bits and kept inside the picture.
bool TrackControllerItem::paintWaveform(QPainter& painter) const {
    const QPixmap wave = timelineWaveform(mPath);
    if (wave.isNull() || !mModel) return false;
    const int64_t sourceFrames = mModel->sourceDurationFrames();
    int64_t frames = mModel->sourceOffsetFrames();
    if (mDragMode != 2 && mDragMode != 3) {
        frames += timeline().xToFrame(static_cast<int>(mPos.x())) - mModel->startFrame();
    }
    const int x = waveformSourceX(wave.width(), frames, sourceFrames);
    const int fullWidth = timeline().frameToX(static_cast<int>(sourceFrames));
    qreal partWidth = mWidth;
    if (fullWidth > wave.width()) partWidth = static_cast<qreal>(mWidth) * wave.width() / fullWidth;
    drawRounded(painter, itemRect(), wave, QRectF(x, 0, partWidth, mHeight));
    return true;
}

int TrackControllerItem::waveformSourceX(int pictureWidth, int64_t frames, int64_t sourceFrames) {
    if (sourceFrames <= 0 || frames <= 0 || pictureWidth <= 0) return 0;
    return static_cast<int>(
        std::min<int64_t>(static_cast<int64_t>(pictureWidth) * frames / sourceFrames, pictureWidth));
}

void TrackControllerItem::paintName(QPainter& painter) const {
    const QFont font = painter.font();
    const int room = mWidth - 2 * kNameMargin;
    const QString shown = elidedTextForWidth(label(), room, font, Qt::ElideRight);
    if (room < textWidth(shown, font)) return;
    painter.setPen(mTextColor);
    const QRectF bar = itemRect();
    const int x = static_cast<int>(bar.x() + kNameMargin);
    const int y = static_cast<int>(bar.y() + (mHeight + fontLineHeight(font)) / 2);
    painter.drawText(x, y, shown);
}

}  // namespace KYZUVideoEngine::Cutbench
