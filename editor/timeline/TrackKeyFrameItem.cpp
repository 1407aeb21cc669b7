/*
 * Draws one key frame of a clip as a diamond centred on the clip's bar. No position is stored:
 * markerRect works it out from the owner's bar, the key's time and the current zoom, and both
 * boundingRect and paint use it. A press hands the marker to TrackControllerManager to select.
 */
#include "editor/timeline/TrackKeyFrameItem.h"

#include <QGraphicsScene>
#include <QPainter>
#include <QPainterPath>

#include "editor/helper/Theme.h"
#include "editor/model/ProjectModel.h"
#include "editor/timeline/TrackControllerItem.h"
#include "editor/timeline/TrackControllerManager.h"
#include "editor/timeline/TrackControllerObject.h"

namespace KYZUVideoEngine::Cutbench {

TrackKeyFrameItem::TrackKeyFrameItem(int timeMs, TrackControllerItem* owner)
    : mOwner(owner), mTimeMs(timeMs) {
    setZValue(20);
}

int TrackKeyFrameItem::timeMs() const {
    return mTimeMs;
}

void TrackKeyFrameItem::setTimeMs(int timeMs) {
    if (timeMs == mTimeMs) return;
    // boundingRect depends on mTimeMs, so Qt must be told before the time changes, or the scene's
    // index could keep the old rectangle.
    prepareGeometryChange();
    mTimeMs = timeMs;
    if (scene()) scene()->update();
}

TrackControllerItem* TrackKeyFrameItem::owner() const {
    return mOwner;
}

bool TrackKeyFrameItem::selected() const {
    return mSelected;
}

void TrackKeyFrameItem::setSelected(bool on) {
    // The size steps are relative, so they run on a real change only: 18 by 25 becomes 20 by 26
    // and back.
    if (on != mSelected) {
        mSelected = on;
        const int step = on ? 1 : -1;
        mWidth += 2 * step;
        mHeight += step;
    }
    if (scene()) scene()->update();
}

QRectF TrackKeyFrameItem::markerRect() const {
    if (!mOwner) return QRectF();
    const QRectF bar = mOwner->itemRect();
    // Cut to a whole frame: 1500 ms at 25 fps is 37.5, so frame 37.
    const int frames = static_cast<int>(mTimeMs / 1000.0 * ProjectModel::instance()->fps());
    const qreal cx = bar.x() + TrackControllerManager::instance()->frameToX(frames);
    return QRectF(cx - mWidth / 2.0f, bar.y() + (bar.height() - mHeight) / 2.0f, mWidth, mHeight);
}

void TrackKeyFrameItem::pressAt(const QPointF& /*point*/) {
    TrackControllerManager::instance()->selectKeyFrame(this);
}

QRectF TrackKeyFrameItem::boundingRect() const {
    return markerRect();
}

void TrackKeyFrameItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* /*option*/,
                              QWidget* /*widget*/) {
    if (!mOwner) return;
    QColor colour = mSelected ? highlightColor() : QColor(Qt::white);
    const TrackControllerObject* row = mOwner->trackObject();
    // A clip that is not current is dimmed whatever its row's state; a missing row counts as
    // shown.
    if (!mOwner->isCurrent()) {
        colour.setAlpha(100);
    } else if (row && !row->isShown()) {
        colour.setAlpha(80);
    }
    const QRectF r = markerRect();
    QPainterPath diamond;
    diamond.moveTo(r.x() + mWidth / 2.0, r.y());
    diamond.lineTo(r.x() + mWidth, r.y() + mHeight / 2.0);
    diamond.lineTo(r.x() + mWidth / 2.0, r.y() + mHeight);
    diamond.lineTo(r.x(), r.y() + mHeight / 2.0);
    diamond.closeSubpath();
    painter->setPen(Qt::NoPen);
    painter->setBrush(colour);
    painter->drawPath(diamond);
}

}  // namespace KYZUVideoEngine::Cutbench
