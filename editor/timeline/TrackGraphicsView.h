#pragma once

#include <QGraphicsView>
#include <QPointer>
#include <QRectF>

namespace KYZUVideoEngine::Cutbench {

class DragData;
class TrackCenterLine;
class TrackControllerItem;
class TrackGraphicsScene;
class TrackTimeAxisLine;
class TrackTransition;
class TrackTransitionItem;

// The tracks area of the timeline: rows with their clips, markers and
// transition blocks, the time pointer, the drop indicator and the
// transition targets. A press selects a transition block or a clip and
// grabs it, or jumps the time pointer and scrubs; moves drag the grabbed
// clip or scrub; Delete deletes the current clip. A library entry dragged
// over the tracks shows where it would land (a transition shows the joins
// it may go on) and dropped makes its clip or gives the join its
// transition; drags over the header column land at the timeline's start.
// Only the program's own payload is taken. The scene is never
// smaller than the view; its rectangle goes to the ruler and the header
// column. The header column must be registered with the project model
// before the view is made. GUI thread only.
class TrackGraphicsView : public QGraphicsView {
    Q_OBJECT

public:
    // Registers itself with the clip controller manager as its tracks view.
    explicit TrackGraphicsView(QWidget* parent = nullptr);
    // Takes the timeline's rows out first: they are items of its scene.
    ~TrackGraphicsView() override;

    // Makes rect the scene rectangle, at least the view's size.
    void applySceneRect(const QRectF& rect);
    // A view point in scene pixels, scrolled as the bars say.
    QPointF viewToScene(const QPointF& point) const;
    TrackTransitionItem* transitionItemAt(const QPointF& point) const;
    // With byRow, the clip of the row whose rectangle holds the point.
    TrackControllerItem* clipItemAt(const QPointF& point, bool byRow) const;

    // The drag handling of the view and, with fromView false, of the header
    // column, whose drags land at x 0.
    void handleDragMove(QDragMoveEvent* event, bool fromView);
    void handleDragLeave(QDragLeaveEvent* event);
    void handleDrop(QDropEvent* event, bool fromView);

    TrackCenterLine* dropIndicator() const;
    TrackTimeAxisLine* timePointer() const;
    TrackTransition* transitionTargets() const;

signals:
    // The scene rectangle, widened as the ruler needs it to scroll alike.
    void signal_SceneRect(QRectF rect);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void enterEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void movePointerForPress(const QPointF& scenePoint);
    void setHoverCursor(const QPointF& point);
    void dropClip(const DragData& payload, const QPoint& at);

    // Guarded: a clip or block deleted mid-gesture is not used again.
    QPointer<TrackControllerItem> mPressedItem;
    QPointer<TrackTransitionItem> mPressedTransition;
    bool mPressed = false;
    TrackGraphicsScene* mScene = nullptr;
    TrackCenterLine* mDropIndicator = nullptr;
    TrackTimeAxisLine* mTimePointer = nullptr;
    TrackTransition* mTransitionTargets = nullptr;
    bool mScrubbing = false;
};

}  // namespace KYZUVideoEngine::Cutbench
