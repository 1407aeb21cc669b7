/*
 * Keeps one anchor point for each joined media clip, and derives the hit test, the painted boxes
 * and boxes() from that map. setActive fills the map, hitAt picks the target while the drag goes
 * on, and paint shows both. The anchors are a snapshot: after clips move, the boxes stay where
 * they were until the next setActive.
 */
#include "editor/timeline/TrackTransition.h"

#include <QGraphicsScene>
#include <QPainter>
#include <QPainterPath>

#include "editor/helper/TrackContentType.h"
#include "editor/model/ProjectModel.h"
#include "editor/timeline/TrackControllerItem.h"
#include "editor/timeline/TrackControllerManager.h"
#include "editor/timeline/TrackControllerObject.h"

namespace KYZUVideoEngine::Cutbench {

namespace {

// A box is centred on the join and covers a media row's body.
QRect boxAt(const QPoint& anchor) {
    // For an anchor at (200, 30) the box holds x from 190 to 209 and y from 30 to 79.
    return QRect(anchor.x() - 10, anchor.y(), 20, 50);
}

}  // namespace

TrackTransition::TrackTransition() {
    setZValue(20);
}

void TrackTransition::setActive(bool on) {
    // Switching off drops the target, so a caller that needs target() has to read it before that.
    if (!on) mTarget = nullptr;
    mActive = on;
    rebuildAnchors();
    if (scene()) scene()->update();
}

bool TrackTransition::isActive() const {
    return mActive;
}

void TrackTransition::rebuildAnchors() {
    mAnchors.clear();
    const TrackControllerManager& timeline = *TrackControllerManager::instance();
    for (TrackControllerObject* row : timeline.rowsOfType(TrackContentMedia)) {
        for (TrackControllerItem* clip : row->joinedItems()) {
            const QRectF bar = clip->itemRect();
            // The anchor is the top right corner of the bar, cut to whole pixels. The keys are
            // plain pointers, so the map holds good only while these clips live.
            mAnchors[clip] = QPoint(static_cast<int>(bar.x() + bar.width()), static_cast<int>(bar.y()));
        }
    }
}

TrackControllerItem* TrackTransition::hitAt(const QPoint& p) {
    // The map is ordered by clip address, not by position. Where boxes overlap, as on clips under
    // 20 pixels wide, the first in that order wins. No repaint is asked for here, so a new
    // highlight shows at the next paint.
    for (const auto& [clip, anchor] : mAnchors) {
        if (boxAt(anchor).contains(p)) {
            mTarget = clip;
            return clip;
        }
    }
    mTarget = nullptr;
    return nullptr;
}

TrackControllerItem* TrackTransition::target() const {
    return mTarget;
}

std::map<TrackControllerItem*, QRect> TrackTransition::boxes() const {
    std::map<TrackControllerItem*, QRect> out;
    for (const auto& [clip, anchor] : mAnchors) out[clip] = boxAt(anchor);
    return out;
}

QRectF TrackTransition::boundingRect() const {
    return scene() ? scene()->sceneRect() : QRectF();
}

void TrackTransition::paint(QPainter* painter, const QStyleOptionGraphicsItem* /*option*/,
                            QWidget* /*widget*/) {
    if (!mActive) return;
    painter->setPen(Qt::NoPen);
    for (const auto& [clip, anchor] : mAnchors) {
        QColor red(Qt::red);
        red.setAlpha(clip == mTarget ? 150 : 100);
        QPainterPath path;
        path.addRect(boxAt(anchor));
        painter->fillPath(path, red);
    }
}

}  // namespace KYZUVideoEngine::Cutbench
