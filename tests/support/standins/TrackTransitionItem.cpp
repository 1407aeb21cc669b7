// Test stand-in of the transition block: it knows the media clip it belongs
// to and records a press on it, which makes it the current transition as
// its owner describes. The clip controller stand-in makes and deletes it;
// the timeline issue deletes this file when it builds the class.
#include "editor/view/TrackTransitionItem.h"

#include "editor/model/ProjectModel.h"
#include "editor/view/TrackControllerItem.h"
#include "editor/view/TrackControllerManager.h"
#include "tests/support/editor/StandInCalls.h"

namespace KYZUVideoEngine::Cutbench {

TrackTransitionItem::TrackTransitionItem(TrackControllerItem* owner) : mOwner(owner) {}

QRectF TrackTransitionItem::blockRect() const {
    if (!mOwner) return QRectF();
    const QRectF bar = mOwner->itemRect();
    return QRectF(bar.right() - 10, bar.top() + 15, 20, 20);
}

void TrackTransitionItem::pressAt(const QPointF& /*point*/) {
    kytest::StandInCalls::record(QStringLiteral("TrackTransitionItem::pressAt"));
    ProjectModel::instance()->trackControllerManager()->selectTransition(this);
}

TrackControllerItem* TrackTransitionItem::controllerItem() const {
    return mOwner;
}

QRectF TrackTransitionItem::boundingRect() const {
    return blockRect();
}

void TrackTransitionItem::paint(QPainter* /*painter*/, const QStyleOptionGraphicsItem* /*option*/,
                                QWidget* /*widget*/) {}

}  // namespace KYZUVideoEngine::Cutbench
