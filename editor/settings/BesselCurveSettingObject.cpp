/*
 * Keeps one control point inside the plot and in order beside its neighbours, and draws it as a
 * circle. A placement asks the view for the neighbours, limits the point and then has the whole
 * scene redrawn. On destruction the point gives up the view's selection if it holds it.
 */
#include "editor/settings/BesselCurveSettingObject.h"

#include <QBrush>
#include <QGraphicsScene>
#include <QPainter>
#include <QPen>

#include "editor/helper/Theme.h"
#include "editor/settings/BesselCurveSettingView.h"

namespace KYZUVideoEngine::Cutbench {

BesselCurveSettingObject::BesselCurveSettingObject(BesselCurveSettingView* view, int kind,
                                                   QGraphicsItem* parent)
    : QGraphicsObject(parent), mRadius(view->margin() - 1), mKind(kind), mView(view) {
    // Not in the view's list yet, so it has no neighbours; the view places it again once it is
    // inserted.
    setPoint(QPointF(0, 0));
}

BesselCurveSettingObject::~BesselCurveSettingObject() {
    // Asked of the view rather than of the flag: a point deleted later than
    // it left the list must not take the selection of a newer point.
    if (mView && mView->selectedObject() == this) mView->setSelectedObject(nullptr);
}

QRectF BesselCurveSettingObject::boundingRect() const {
    return QRectF(mPoint.x() - mRadius, mPoint.y() - mRadius, 2 * mRadius, 2 * mRadius);
}

void BesselCurveSettingObject::paint(QPainter* painter, const QStyleOptionGraphicsItem* /*option*/,
                                     QWidget* /*widget*/) {
    painter->setBrush(QBrush(mHighlighted ? QColor(Qt::white) : backgroundColor()));
    painter->setPen(QPen(Qt::white));
    painter->drawEllipse(boundingRect());
}

void BesselCurveSettingObject::setPoint(const QPointF& point) {
    if (!mView) return;
    const int margin = mView->margin();
    // With radius 7 this is 9 pixels: beside a predecessor at 100, a middle point asked to 104
    // lands on 109.
    const int gap = mRadius + 2;
    double x = point.x();
    if (mKind == 1) {
        x = margin;
    } else if (mKind == 2) {
        x = mView->width() - 2 * margin;
    } else if (const BesselCurveSettingObject* previous = mView->previousObject(this);
               previous && x < previous->point().x() + gap) {
        x = previous->point().x() + gap;
    } else if (const BesselCurveSettingObject* next = mView->nextObject(this);
               next && x > next->point().x() - gap) {
        x = next->point().x() - gap;
    }
    const double y = qBound<double>(margin, point.y(), mView->height() - margin);
    // Must come before the point changes, because the bounding rectangle the scene has indexed is
    // computed from it.
    prepareGeometryChange();
    mPoint = QPointF(x, y);
    repaintScene();
}

void BesselCurveSettingObject::setHighlighted(bool highlighted) {
    mHighlighted = highlighted;
    repaintScene();
}

void BesselCurveSettingObject::repaintScene() {
    // There is no scene while the constructor places the point.
    if (QGraphicsScene* owner = scene()) owner->update();
}

}  // namespace KYZUVideoEngine::Cutbench
