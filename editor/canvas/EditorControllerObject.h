#pragma once

#include <QBrush>
#include <QGraphicsObject>
#include <QMatrix>
#include <QPen>
#include <QPointF>
#include <QRectF>

namespace KYZUVideoEngine::Cutbench {

class EditorGraphicsView;
class EditorObject;

// The canvas view's one item: it draws the frame of the editor object with
// nine round handles, tells from the pointer what a drag would do (move,
// scale from an edge or a corner, turn), shows the matching cursor, and
// turns drags and wheel steps into new values for the editor object, which
// writes them to the clip. After every change it emits signal_valueChanged.
// It draws in scene coordinates, the view's pixels. GUI thread only.
class EditorControllerObject : public QGraphicsObject {
    Q_OBJECT

public:
    // The zones, bit sums: a corner is the sum of its edges.
    enum HitZone {
        None = 1,
        Top = 2,
        Left = 4,
        Right = 8,
        Bottom = 16,
        TopLeft = 6,
        TopRight = 10,
        BottomLeft = 20,
        BottomRight = 24,
        Move = 32,
        Rotate = 64,
    };

    EditorControllerObject(EditorGraphicsView* view, QGraphicsItem* parent = nullptr);

    // Null detaches.
    void setEditorObject(EditorObject* object);
    EditorObject* editorObject() const { return mEditorObject; }
    bool isPressed() const { return mPressed; }
    int hitZone() const { return mHitZone; }
    // Copies the view's canvas matrix and its inverse.
    void updateViewMatrix();
    // The editor object's matrix, then the canvas matrix: object
    // coordinates to view pixels.
    QMatrix itemMatrix() const;

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // The zone of point p (object coordinates) over the rectangle with the
    // tolerance d: edges and corners within d of the lines through the
    // edges, turning in the squares between d and 4d from a corner, moving
    // inside.
    static int zoneAt(QPointF p, const QRectF& rect, double d);
    // The resize cursor's index (0 vertical, 1 rising diagonal, 2
    // horizontal, 3 falling diagonal) of an edge or corner zone on a frame
    // turned by the degrees.
    static int resizeCursorIndex(int zone, int degrees);
    // The rectangle an edge or corner drag by delta (object coordinates,
    // from the press) makes of the press rectangle: the aspect ratio kept,
    // opposite sides moving alike about the centre.
    static QRectF draggedRect(int zone, const QRectF& pressRect, QPointF delta, QPointF divisor);

signals:
    void signal_valueChanged();

protected:
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void wheelEvent(QGraphicsSceneWheelEvent* event) override;

private:
    void showCursorFor(int zone);
    void turnTo(QPointF canvasPoint);
    void apply();
    void wheelScale(bool up);

    EditorObject* mEditorObject = nullptr;
    QPen mPen;
    QBrush mBrush;
    bool mPressed = false;
    int mHitZone = None;
    QPointF mPressCanvasPoint;
    QPointF mPressObjectPoint;
    QRectF mPressRect;
    QRectF mCurrentRect;
    QRectF mFrameRect;
    EditorGraphicsView* mView = nullptr;
    QMatrix mViewMatrix;
    QMatrix mInverseViewMatrix;
    QMatrix mPressMatrix;
};

}  // namespace KYZUVideoEngine::Cutbench
