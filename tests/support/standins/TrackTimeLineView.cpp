// Test stand-in of the ruler view: a plain graphics view that records the
// zoom levels it is given; tests emit its signals themselves. The timeline
// issue deletes this file when it builds the class.
#include "editor/view/TrackTimeLineView.h"

#include "tests/support/editor/StandInCalls.h"

namespace KYZUVideoEngine::Cutbench {

TrackTimeLineView::TrackTimeLineView(QWidget* parent) : QGraphicsView(parent) {
    setFixedHeight(40);
}

void TrackTimeLineView::setZoomLevel(int level) {
    kytest::StandInCalls::record(QStringLiteral("TrackTimeLineView::setZoomLevel(%1)").arg(level));
}

TrackPainterTimeLine* TrackTimeLineView::ruler() const {
    return mRuler;
}

void TrackTimeLineView::mousePressEvent(QMouseEvent* event) {
    QGraphicsView::mousePressEvent(event);
}

void TrackTimeLineView::mouseMoveEvent(QMouseEvent* event) {
    QGraphicsView::mouseMoveEvent(event);
}

void TrackTimeLineView::wheelEvent(QWheelEvent* event) {
    QGraphicsView::wheelEvent(event);
}

void TrackTimeLineView::paintEvent(QPaintEvent* event) {
    QGraphicsView::paintEvent(event);
}

}  // namespace KYZUVideoEngine::Cutbench
