#pragma once

#include <QGraphicsView>
#include <QRectF>

namespace KYZUVideoEngine::Cutbench {

class TimeLineGraphicsScene;
class TrackPainterTimeLine;

// The ruler strip above the track rows: it shows the ruler item, turns
// presses and drags into pointer moves and the mouse wheel into zoom steps
// (levels 1 to 18). GUI thread only.
class TrackTimeLineView : public QGraphicsView {
    Q_OBJECT

public:
    // Registers itself with the clip controller manager as its ruler.
    explicit TrackTimeLineView(QWidget* parent = nullptr);
    ~TrackTimeLineView() override;

    // Levels outside 1 to 18 change nothing.
    void setZoomLevel(int level);
    // The tracks' scene rectangle changed: the ruler takes its width.
    void onTrackSceneRectChanged(const QRectF& rect);
    // A user move to scene x: clamped as the ruler clamps it, announced.
    void moveTo(int x);
    // The pointer was moved elsewhere: repaints.
    void setPosition(int x);
    TrackPainterTimeLine* ruler() const;
    // A view point in scene pixels, scrolled as the bars say.
    QPoint viewToScene(const QPoint& point) const;

signals:
    // A press or drag on the ruler moved the pointer to scene x.
    void signal_TimeLineChanged(int pos);
    // The wheel changed the zoom level.
    void signal_scaleValueChanged(int value);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    TimeLineGraphicsScene* mScene = nullptr;
    TrackPainterTimeLine* mRuler = nullptr;
};

}  // namespace KYZUVideoEngine::Cutbench
