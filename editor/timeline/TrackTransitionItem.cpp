/*
 * Works out its block from the owning clip's bar at each call instead of storing a position, so
 * the bounds and the icon follow the clip. A press hands the item to the controller manager as the
 * selected transition.
 */
#include "editor/timeline/TrackTransitionItem.h"

#include <QPainter>

#include "editor/model/ProjectModel.h"
#include "editor/timeline/TrackControllerItem.h"
#include "editor/timeline/TrackControllerManager.h"

namespace KYZUVideoEngine::Cutbench {

TrackTransitionItem::TrackTransitionItem(TrackControllerItem* owner)
    : mOwner(owner), mIcon(QStringLiteral(":trackIcons/trackIcons/transition_active.png")) {
    setZValue(20);
}

QRectF TrackTransitionItem::blockRect() const {
    // The owner is a QPointer and turns null when the clip is deleted; the block is then empty.
    if (!mOwner) return QRectF();
    const QRectF bar = mOwner->itemRect();
    // A bar at (100, 30) that is 200 wide gives a block from (290, 45) to (310, 65), half of it
    // past the clip's end.
    return QRectF(bar.x() + bar.width() - 10, bar.y() + 15, 20, 20);
}

void TrackTransitionItem::pressAt(const QPointF& /*point*/) {
    TrackControllerManager::instance()->selectTransition(this);
}

TrackControllerItem* TrackTransitionItem::controllerItem() const {
    return mOwner;
}

QRectF TrackTransitionItem::boundingRect() const {
    return blockRect();
}

void TrackTransitionItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* /*option*/,
                                QWidget* /*widget*/) {
    const QRectF block = blockRect();
    painter->drawPixmap(static_cast<int>(block.x()), static_cast<int>(block.y()), mIcon);
}

}  // namespace KYZUVideoEngine::Cutbench
