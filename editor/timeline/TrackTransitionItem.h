#pragma once

#include <QGraphicsObject>
#include <QPixmap>
#include <QPointer>

namespace KYZUVideoEngine::Cutbench {

class TrackControllerItem;

// The transition block of a media clip that has a transition: a 20 x 20
// icon across the clip's right edge, 15 pixels below the bar's top. A press
// makes it the current transition (and shows the transition page). The
// clip controller manager makes and deletes it. GUI thread only.
class TrackTransitionItem : public QGraphicsObject {
    Q_OBJECT

public:
    explicit TrackTransitionItem(TrackControllerItem* owner);

    QRectF blockRect() const;
    void pressAt(const QPointF& point);
    TrackControllerItem* controllerItem() const;

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    QPointer<TrackControllerItem> mOwner;
    QPixmap mIcon;
};

}  // namespace KYZUVideoEngine::Cutbench
