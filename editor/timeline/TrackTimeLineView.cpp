/*
 * Hosts the ruler item in a scene of its own and turns mouse input into pointer and zoom changes.
 * A press or drag is mapped by viewToScene, announced by moveTo and then passed to the ruler item.
 * The wheel sets the ruler's level first and then emits it. The ruler's width comes from outside,
 * through onTrackSceneRectChanged. The view is registered with the controller manager from
 * construction to destruction.
 */
#include "editor/timeline/TrackTimeLineView.h"

#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include "editor/helper/Geometry.h"
#include "editor/model/ProjectModel.h"
#include "editor/timeline/TimeLineGraphicsScene.h"
#include "editor/timeline/TrackControllerManager.h"
#include "editor/timeline/TrackPainterTimeLine.h"

namespace KYZUVideoEngine::Cutbench {

namespace {

constexpr int kViewHeight = 40;
constexpr int kMinZoomLevel = 1;
constexpr int kMaxZoomLevel = 18;

TrackControllerManager& timeline() {
    return *TrackControllerManager::instance();
}

}  // namespace

TrackTimeLineView::TrackTimeLineView(QWidget* parent) : QGraphicsView(parent) {
    timeline().setRulerView(this);
    setFrameShape(QFrame::NoFrame);
    mScene = new TimeLineGraphicsScene(this);
    // A starting rectangle only: onTrackSceneRectChanged replaces it with the tracks' width and
    // this view's height.
    mScene->setSceneRect(0, 0, 100, 100);
    setScene(mScene);
    // A height of 0 hides the bar but keeps its range and value, which viewToScene reads.
    horizontalScrollBar()->setFixedHeight(0);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setRenderHint(QPainter::Antialiasing);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setFixedHeight(kViewHeight);
    viewport()->setFixedHeight(kViewHeight);
    viewport()->setStyleSheet(QStringLiteral("border:1px"));
    mRuler = new TrackPainterTimeLine();
    mScene->addItem(mRuler);
    mRuler->setRulerHeight(static_cast<int>(mScene->height()));
    setAcceptDrops(true);
}

TrackTimeLineView::~TrackTimeLineView() {
    // Clears the registration only if it is still this view's, so a ruler registered later is
    // kept.
    if (timeline().rulerView() == this) timeline().setRulerView(nullptr);
}

void TrackTimeLineView::setZoomLevel(int level) {
    // Emits no signal_scaleValueChanged, so a caller that answers that signal by calling this
    // starts no loop.
    mRuler->setZoomLevel(level);
}

void TrackTimeLineView::onTrackSceneRectChanged(const QRectF& rect) {
    mScene->setSceneRect(0, 0, rect.width(), height());
    mRuler->setRulerWidth(static_cast<int>(rect.width()));
}

void TrackTimeLineView::moveTo(int x) {
    if (x < 0) x = 0;
    // The end is taken from the ruler, so it follows the current zoom level. With the end at 900,
    // an x of 950 is announced as 900 and one of -5 as 0.
    const int end = mRuler->frameToX(static_cast<int>(ProjectModel::instance()->totalFrames()));
    if (x > end) x = end;
    emit signal_TimeLineChanged(x);
    viewport()->update();
}

void TrackTimeLineView::setPosition(int /*x*/) {
    viewport()->update();
}

TrackPainterTimeLine* TrackTimeLineView::ruler() const {
    return mRuler;
}

QPoint TrackTimeLineView::viewToScene(const QPoint& point) const {
    const QRectF rect = sceneRect();
    // The first argument is the width that does not fit the viewport: a scene 1000 wide in a
    // viewport of 400 gives 600. The bar tells how much of it is scrolled away.
    const float x = point.x() + scrolledPart(rect.width() - viewport()->width(), *horizontalScrollBar());
    const int barHeight = horizontalScrollBar()->isVisible() ? horizontalScrollBar()->height() : 0;
    const float y =
        point.y() + scrolledPart(rect.height() - viewport()->height() + barHeight, *verticalScrollBar());
    return QPoint(static_cast<int>(x), static_cast<int>(y));
}

// Presses and drags on the ruler move the pointer; the base view never
// sees them.
void TrackTimeLineView::mousePressEvent(QMouseEvent* event) {
    const int x = viewToScene(event->pos()).x();
    moveTo(x);
    // The ruler gets the x as it was before moveTo clamped its own copy.
    mRuler->moveTo(x);
}

void TrackTimeLineView::mouseMoveEvent(QMouseEvent* event) {
    const int x = viewToScene(event->pos()).x();
    moveTo(x);
    mRuler->moveTo(x);
}

// The wheel zooms one level a notch and never scrolls the ruler.
void TrackTimeLineView::wheelEvent(QWheelEvent* event) {
    int level = mRuler->zoomLevel();
    if (event->angleDelta().y() > 0) {
        if (level < kMaxZoomLevel) ++level;
    } else if (level > kMinZoomLevel) {
        --level;
    }
    // Accepted even at the end levels, so the wheel is not passed on to a parent widget.
    event->accept();
    // At level 18 a notch up leaves 18, so nothing is set or emitted.
    if (level == mRuler->zoomLevel()) return;
    mRuler->setZoomLevel(level);
    emit signal_scaleValueChanged(level);
}

void TrackTimeLineView::paintEvent(QPaintEvent* event) {
    QGraphicsView::paintEvent(event);
}

}  // namespace KYZUVideoEngine::Cutbench
