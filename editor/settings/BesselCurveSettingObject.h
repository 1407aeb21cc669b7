#pragma once

#include <QGraphicsObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>

namespace KYZUVideoEngine::Cutbench {

class BesselCurveSettingView;

// One control point of the speed curve editor: a 14 pixel circle around its
// point, white while it is the view's selected point. The item itself stays
// at the scene's origin; its point (view and scene coordinates) is what is
// drawn and hit-tested. Its kind is fixed: 0 a middle point, 1 the first
// (always on the plot's left edge), 2 the last (always on the right edge).
// The view's scene owns it; the view is watched, so a point outliving its
// view never calls into it. GUI thread only.
class BesselCurveSettingObject : public QGraphicsObject {
    Q_OBJECT

public:
    BesselCurveSettingObject(BesselCurveSettingView* view, int kind, QGraphicsItem* parent = nullptr);
    // The view's selected point gives its selection up first.
    ~BesselCurveSettingObject() override;

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // Places the point: the ends on their plot edge, a middle point at least
    // radius + 2 pixels right of its predecessor and, failing that, left of
    // its successor (neighbours in the view's list; a point not in the list
    // has none); y within the plot.
    void setPoint(const QPointF& point);
    void dragTo(const QPointF& point) { setPoint(point); }
    // Hooks of a press on the point and of the release ending its drag.
    void pressAt(const QPointF&) {}
    void releaseAt(const QPointF&) {}

    QPointF point() const { return mPoint; }
    int radius() const { return mRadius; }
    int pointKind() const { return mKind; }
    bool isHighlighted() const { return mHighlighted; }
    void setHighlighted(bool highlighted);

private:
    void repaintScene();

    int mRadius = 7;
    int mKind = 0;
    bool mHighlighted = false;
    QPointF mPoint;
    QPointer<BesselCurveSettingView> mView;
};

}  // namespace KYZUVideoEngine::Cutbench
