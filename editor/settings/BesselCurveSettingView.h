#pragma once

#include <QGraphicsView>
#include <QList>
#include <QPoint>
#include <QPointF>
#include <QPointer>
#include <QVector>

class QGraphicsScene;
class QMouseEvent;
class QPaintEvent;
class QPainter;

namespace KYZUVideoEngine::Cutbench {

class BesselCurveSettingObject;

// The plot of the speed curve editor: a 346 by 180 view whose control
// points, joined by cubic segments with horizontal handles, give a clip's
// playback speed over its length. The plot runs from x 8 to 330 and y 8 to
// 172 (margin m = 8, point radius 7); height stands for a speed value, 1.9
// at the top, 1 on the middle line (y 90), 0.1 at the bottom, where a value
// above 1 means the factor 1 + (v - 1) x 10. The user drags points, scrubs a
// vertical cursor line, and the editor adds a point on the curve at the
// line or deletes the selected middle point. The points stay left to right,
// neighbours at least 9 pixels apart, the ends on the plot's edges.
//
// The selected, current and dragged points are watched pointers: a point
// that goes (deleted, or replaced by a load) leaves none of them dangling.
// The scene owns the points. GUI thread only.
class BesselCurveSettingView : public QGraphicsView {
    Q_OBJECT

public:
    explicit BesselCurveSettingView(QWidget* parent = nullptr);
    // Drops the selection and the points before the scene goes.
    ~BesselCurveSettingView() override;

    // Stores the preset type (0 to 6; other values give the flat line) and
    // resets the curve to its points.
    void setPresetType(int type);
    int presetType() const { return mPresetType; }
    // Clears the changed flag (signal_objectChanged(false)) and loads the
    // preset's points.
    void resetCurve();
    // The preset's default points, left to right, for this view's size.
    QList<QPointF> presetPoints(int type) const;

    // Replaces the points; the cursor line goes to the left edge and the
    // first point is selected. A list that is not loadable changes nothing.
    void setControlPoints(const QList<QPointF>& points);
    // Whether a point list loads as it stands: at least two points, all
    // inside the plot, x rising by at least the neighbour gap (9 pixels).
    bool isLoadable(const QList<QPointF>& points) const;
    QList<QPointF> controlPoints() const;
    // One cubic per pair of neighbours: start, first handle, second handle,
    // end, with x in pixels from the plot's left edge and y the speed value.
    QList<QList<QPointF>> curveSegments() const;

    // Adds a middle point on the curve at the cursor line and selects it;
    // nothing when a point lies within the radius of the line, the curve has
    // no point there, or the neighbours leave no room for the gap.
    void addPointAtCursor();
    // Deletes the selected point when it is a middle point.
    void deleteSelectedObject();

    // Held to the plot's x range.
    void setCursorX(int x);
    int cursorX() const { return mCursorX; }
    // The first point within the radius of the cursor line, or null.
    BesselCurveSettingObject* objectNearCursor() const;
    // The point of the painted curve at the cursor line, walked one pixel
    // at a time and rounded to whole pixels; (-1, -1) when there is none.
    QPoint curvePointAtCursor() const;
    // The first point whose square contains the position, edges included.
    BesselCurveSettingObject* objectAt(const QPoint& position) const;

    void setSelectedObject(BesselCurveSettingObject* object);
    BesselCurveSettingObject* selectedObject() const;
    void setCurrentObject(BesselCurveSettingObject* object);
    BesselCurveSettingObject* currentObject() const;
    BesselCurveSettingObject* draggedObject() const;

    bool isChanged() const { return mChanged; }
    int margin() const { return mMargin; }
    const QVector<BesselCurveSettingObject*>& objects() const { return mObjects; }
    BesselCurveSettingObject* previousObject(const BesselCurveSettingObject* object) const;
    BesselCurveSettingObject* nextObject(const BesselCurveSettingObject* object) const;
    int indexOfObject(const BesselCurveSettingObject* object) const;

    void paintGrid(QPainter* painter);
    void paintCurve(QPainter* painter);
    void paintCursorLine(QPainter* painter);

signals:
    void signal_selectedObject();
    void signal_objectChanged(bool isChanged);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The plot's right and bottom edges (its left and top are the margin).
    int plotRight() const { return width() - 2 * mMargin; }
    int plotBottom() const { return height() - mMargin; }
    void removeAllObjects();
    BesselCurveSettingObject* addObject(int kind, const QPointF& point, int index);
    void repaintScene();

    bool mChanged = false;
    QGraphicsScene* mScene = nullptr;
    int mMargin = 8;
    QVector<BesselCurveSettingObject*> mObjects;
    QPointer<BesselCurveSettingObject> mCurrent;
    int mCursorX = 8;
    QPointer<BesselCurveSettingObject> mDragged;
    QPointer<BesselCurveSettingObject> mSelected;
    bool mPressed = false;
    int mPresetType = 0;
};

}  // namespace KYZUVideoEngine::Cutbench
