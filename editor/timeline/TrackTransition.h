#pragma once

#include <map>

#include <QGraphicsObject>
#include <QPoint>
#include <QPointer>

namespace KYZUVideoEngine::Cutbench {

class TrackControllerItem;

// The transition drop targets: while a transition is dragged over the
// tracks, a red box on every join of two media clips (20 pixels wide
// across the join, as tall as a media row's body), the one under the
// pointer highlighted. The tracks view owns the one instance. GUI thread
// only.
class TrackTransition : public QGraphicsObject {
    Q_OBJECT

public:
    TrackTransition();

    // On or off; the joins are taken again at every switch.
    void setActive(bool on);
    bool isActive() const;
    // The clip whose join box holds p (edges included), which becomes the
    // target; null, clearing the target, when none does.
    TrackControllerItem* hitAt(const QPoint& p);
    TrackControllerItem* target() const;
    // The join boxes, by the clip before the join.
    std::map<TrackControllerItem*, QRect> boxes() const;

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    void rebuildAnchors();

    std::map<TrackControllerItem*, QPoint> mAnchors;
    bool mActive = false;
    QPointer<TrackControllerItem> mTarget;
};

}  // namespace KYZUVideoEngine::Cutbench
