/*
 * Edits a speed curve as a list of control points ordered by x, joined by cubic segments. Loading
 * a preset or a stored list replaces all points; dragging, adding and deleting then change single
 * ones, and the result is read back as pixel points or as speed segments. A cursor line chooses
 * where a point is added and selects the point it stands near. The grid, curve and cursor are
 * painted straight on the viewport, the points by the scene on top. The list order is what
 * neighbours, segments and drag limits rest on, so every insertion must keep it.
 */
#include "editor/settings/BesselCurveSettingView.h"

#include <cmath>

#include <QGraphicsScene>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include "editor/helper/Theme.h"
#include "editor/settings/BesselCurveSettingObject.h"

namespace KYZUVideoEngine::Cutbench {

namespace {

// The first point's kind, the last point's kind, a middle point's kind.
constexpr int kFirst = 1;
constexpr int kLast = 2;
constexpr int kMiddle = 0;

// The segment from p to q as it is painted: a cubic whose handles sit on
// the middle x at the heights of their own ends, in whole pixels.
QPainterPath paintedSegment(const QPointF& p, const QPointF& q) {
    // The middle is cut to a whole pixel: ends at 100 and 151 put both handles at 125.
    const int middle = static_cast<int>((p.x() + q.x()) / 2);
    QPainterPath path;
    path.moveTo(p);
    path.cubicTo(QPointF(middle, static_cast<int>(p.y())), QPointF(middle, static_cast<int>(q.y())), q);
    return path;
}

// The walk along one painted segment: the first point, one pixel of length
// after another, whose x reaches x.
bool walkToX(const QPainterPath& path, int x, QPoint* found) {
    const qreal length = path.length();
    // The far end itself is not sampled, so the walk can stop a fraction of a pixel short of it
    // and find nothing.
    for (int step = 0; step < length; ++step) {
        const QPointF point = path.pointAtPercent(path.percentAtLength(step));
        if (point.x() >= x) {
            *found = point.toPoint();
            return true;
        }
    }
    return false;
}

}  // namespace

BesselCurveSettingView::BesselCurveSettingView(QWidget* parent) : QGraphicsView(parent) {
    setStyleSheet(
        QStringLiteral("background-color:%1;border-style:none none none none;").arg(panelColorName()));
    setFixedSize(346, 180);
    mScene = new QGraphicsScene(this);
    setScene(mScene);
    // The scene has the size of the view and its origin, so mouse positions, point coordinates and
    // scene coordinates are the same numbers. Stored control points are in these pixels too, so
    // another size or margin would change what they mean.
    mScene->setSceneRect(0, 0, width(), height());
    setViewportMargins(0, 0, 0, 0);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setCursorX(0);
    update();
    // Moves must arrive without a pressed button as well, for the hand cursor over a point.
    setMouseTracking(true);
    resetCurve();
}

BesselCurveSettingView::~BesselCurveSettingView() {
    // The selection goes without a signal: the view's owner is being
    // destroyed around it.
    mSelected = nullptr;
    // The points go while the view's members still exist, since a dying point asks the view for
    // its selection.
    removeAllObjects();
}

void BesselCurveSettingView::setPresetType(int type) {
    mPresetType = type;
    resetCurve();
}

void BesselCurveSettingView::resetCurve() {
    // A reset drops every edit, so the next drag reports a change again.
    mChanged = false;
    emit signal_objectChanged(false);
    setControlPoints(presetPoints(mPresetType));
}

QList<QPointF> BesselCurveSettingView::presetPoints(int type) const {
    const int m = mMargin;
    const int right = plotRight();
    // With a margin of 8 the quarters are 82 pixels wide and 41 high, which puts y1, y2 and y3 at
    // 49, 90 and 131. A smaller y is a higher speed, and y2 is the 1x line.
    const int w4 = (width() - 2 * m) / 4;
    const int h4 = (height() - 2 * m) / 4;
    const int y1 = m + h4;
    const int y2 = m + 2 * h4;
    const int y3 = m + 3 * h4;
    // Every list starts on the left edge, ends on the right one and rises in x by more than the
    // smallest gap. A new preset must do the same, or setControlPoints ignores it and the old
    // curve stays.
    switch (type) {
        case 0:  // custom
            return {{qreal(m), qreal(y2)},
                    {qreal(m + w4), qreal(y2)},
                    {qreal(m + 2 * w4), qreal(y2)},
                    {qreal(m + 3 * w4), qreal(y2)},
                    {qreal(right), qreal(y2)}};
        case 1:  // montage
            return {{qreal(m), qreal(y2 + h4 / 4)},          {qreal(m + w4 / 2), qreal(y2 + h4 / 4)},
                    {qreal(m + 2 * w4), qreal(y1 - h4 / 4)}, {qreal(m + 2 * w4 + w4 / 2), qreal(y3 + h4 / 2)},
                    {qreal(m + 3 * w4), qreal(y2)},          {qreal(right), qreal(y2)}};
        case 2:  // heroic moments
            return {{qreal(m), qreal(y2)},
                    {qreal(m + w4 + w4 / 2), qreal(y1)},
                    {qreal(m + w4 + 3 * (w4 / 4)), qreal(y3)},
                    {qreal(m + 2 * w4 + w4 / 4), qreal(y3)},
                    {qreal(m + 2 * w4 + w4 / 2), qreal(y1)},
                    {qreal(right), qreal(y2)}};
        case 3:  // bullet time
            return {{qreal(m), qreal(y1)},
                    {qreal(m + w4 + w4 / 4), qreal(y1)},
                    {qreal(m + w4 + w4 / 2), qreal(y3)},
                    {qreal(m + 2 * w4), qreal(y3)},
                    {qreal(m + 2 * w4 + w4 / 4), qreal(y1)},
                    {qreal(right), qreal(y1)}};
        case 4:  // jumper
            return {{qreal(m), qreal(y3)},
                    {qreal(m + w4 + w4 / 2), qreal(y3)},
                    {qreal(m + 2 * w4), qreal(y1)},
                    {qreal(m + 2 * w4 + w4 / 2), qreal(y3)},
                    {qreal(right), qreal(y3)}};
        case 5:  // flash forward
            return {{qreal(m), qreal(y1)},
                    {qreal(m + w4 + w4 / 2), qreal(y1)},
                    {qreal(m + 2 * w4 + w4 / 2), qreal(y2)},
                    {qreal(right), qreal(y2)}};
        case 6:  // blink out
            return {{qreal(m), qreal(y2)},
                    {qreal(m + w4 + w4 / 2), qreal(y2)},
                    {qreal(m + 2 * w4 + w4 / 2), qreal(y1)},
                    {qreal(right), qreal(y1)}};
        // Also taken for type -1, which the speed panel asks for when its preset is 0, none.
        default:  // the flat line at 1x
            return {{qreal(m), qreal(y2)}, {qreal(right), qreal(y2)}};
    }
}

bool BesselCurveSettingView::isLoadable(const QList<QPointF>& points) const {
    if (points.size() < 2) return false;
    // The same radius + 2 that a point keeps when it is placed, 9 pixels for a margin of 8. Were
    // it smaller here, loading would shift points that this test let through.
    const double gap = mMargin - 1 + 2;
    for (int i = 0; i < points.size(); ++i) {
        const QPointF& point = points[i];
        // Written so that a NaN fails every test.
        if (!(point.x() >= mMargin && point.x() <= plotRight())) return false;
        if (!(point.y() >= mMargin && point.y() <= plotBottom())) return false;
        // The signed difference also refuses lists that run backwards or hold the same x twice.
        if (i > 0 && !(point.x() - points[i - 1].x() >= gap)) return false;
    }
    return true;
}

// A refused list changes nothing: the shown points, the cursor and the selection stay, and no
// signal is sent.
void BesselCurveSettingView::setControlPoints(const QList<QPointF>& points) {
    if (!isLoadable(points)) return;
    removeAllObjects();
    // Sent even if no point was selected before, while the list is still empty; the selection made
    // at the end sends it again.
    emit signal_selectedObject();
    for (int i = 0; i < points.size(); ++i) {
        const int kind = i == 0 ? kFirst : i == points.size() - 1 ? kLast : kMiddle;
        // Added from left to right, so each point already finds its predecessor in the list when
        // it is placed.
        addObject(kind, points[i], i);
    }
    // The cursor is limited to the left edge, where the first point lies, so that point becomes
    // the selected one.
    setCursorX(0);
    setSelectedObject(objectNearCursor());
    repaintScene();
}

QList<QPointF> BesselCurveSettingView::controlPoints() const {
    QList<QPointF> points;
    for (const BesselCurveSettingObject* object : mObjects) points << object->point();
    return points;
}

// Gives each pair of neighbours a cubic of four points: start, two handles on the middle x, end.
// Here x counts pixels from the plot's left edge and y is a speed value. For points at (131, 49)
// and (213, 90) that is (123, 1.45), (164, 1.45), (164, 1), (205, 1). Fewer than two points give
// an empty list.
QList<QList<QPointF>> BesselCurveSettingView::curveSegments() const {
    // Half the plot height is 82 pixels and spans 0.9, so the middle reads 1.0, the bottom 0.1 and
    // the top 1.9.
    const float half = static_cast<float>((height() - 2 * mMargin) / 2);
    const float step = half / 0.9f;
    const auto speedValue = [&](double y) { return 1.0 + (static_cast<double>(half) - y) / step; };
    QList<QList<QPointF>> segments;
    for (int i = 0; i + 1 < mObjects.size(); ++i) {
        const QPointF p = mObjects[i]->point() - QPointF(mMargin, mMargin);
        const QPointF q = mObjects[i + 1]->point() - QPointF(mMargin, mMargin);
        const double vp = speedValue(p.y());
        const double vq = speedValue(q.y());
        const double middle = (p.x() + q.x()) / 2;
        segments << QList<QPointF>{{p.x(), vp}, {middle, vp}, {middle, vq}, {q.x(), vq}};
    }
    return segments;
}

void BesselCurveSettingView::addPointAtCursor() {
    // A cursor within a point's radius has that point selected instead of a second one put on top
    // of it.
    if (objectNearCursor()) return;
    const QPoint onCurve = curvePointAtCursor();
    // A failed walk would put the point left of the plot and out of order.
    if (onCurve.x() < 0) return;
    const double gap = mMargin - 1 + 2;
    for (int i = 0; i + 1 < mObjects.size(); ++i) {
        const QPointF p = mObjects[i]->point();
        const QPointF q = mObjects[i + 1]->point();
        if (!(p.x() < mCursorX && mCursorX < q.x())) continue;
        // The new point keeps the gap to both neighbours, so that a curve
        // confirmed with it loads again.
        if (q.x() - p.x() < 2 * gap) return;
        const QPointF point(qBound(p.x() + gap, double(onCurve.x()), q.x() - gap), onCurve.y());
        // Index i + 1 is the place between the two neighbours, which keeps the list ordered by x.
        setSelectedObject(addObject(kMiddle, point, i + 1));
        repaintScene();
        return;
    }
}

void BesselCurveSettingView::deleteSelectedObject() {
    BesselCurveSettingObject* object = mSelected;
    // The two ends cannot be deleted, so a loaded curve keeps at least one segment.
    if (!object || object->pointKind() != kMiddle) return;
    mObjects.removeOne(object);
    if (mDragged == object) mDragged = nullptr;
    if (mCurrent == object) mCurrent = nullptr;
    // Cleared before the deferred deletion, so the point's destructor finds itself unselected and
    // sends no second signal.
    mSelected = nullptr;
    object->setHighlighted(false);
    // Out of the scene at once, so that it is neither drawn nor hit before
    // its deferred deletion.
    mScene->removeItem(object);
    object->deleteLater();
    emit signal_selectedObject();
    repaintScene();
}

void BesselCurveSettingView::setCursorX(int x) {
    // The cursor stays inside the plot: 0 becomes the margin, 8.
    mCursorX = qBound(mMargin, x, plotRight());
    repaintScene();
}

// Compares x only, whatever the height. Points may stand 9 pixels apart with a radius of 7, so two
// can match; the left one wins.
BesselCurveSettingObject* BesselCurveSettingView::objectNearCursor() const {
    for (BesselCurveSettingObject* object : mObjects) {
        const double x = object->point().x();
        if (x - object->radius() <= mCursorX && mCursorX <= x + object->radius()) return object;
    }
    return nullptr;
}

QPoint BesselCurveSettingView::curvePointAtCursor() const {
    for (int i = 0; i + 1 < mObjects.size(); ++i) {
        const QPointF p = mObjects[i]->point();
        const QPointF q = mObjects[i + 1]->point();
        if (!(p.x() <= mCursorX && mCursorX <= q.x())) continue;
        QPoint found;
        // A walk that misses the end of its segment is not lost at a shared point, because the
        // next segment starts at that x and is tried too. Only when no segment answers does the
        // caller get (-1, -1).
        if (walkToX(paintedSegment(p, q), mCursorX, &found)) return found;
    }
    return QPoint(-1, -1);
}

// Tests the square around the circle, so its corners count as hits; where two squares overlap, the
// left point wins.
BesselCurveSettingObject* BesselCurveSettingView::objectAt(const QPoint& position) const {
    for (BesselCurveSettingObject* object : mObjects) {
        if (object->boundingRect().contains(position)) return object;
    }
    return nullptr;
}

void BesselCurveSettingView::setSelectedObject(BesselCurveSettingObject* object) {
    // Choosing the same point again sends no signal. Otherwise the signal comes last, when the
    // selection and both highlights are already up to date.
    if (object == mSelected) return;
    if (mSelected) mSelected->setHighlighted(false);
    mSelected = object;
    if (object) object->setHighlighted(true);
    emit signal_selectedObject();
}

BesselCurveSettingObject* BesselCurveSettingView::selectedObject() const {
    return mSelected;
}

BesselCurveSettingObject* BesselCurveSettingView::currentObject() const {
    return mCurrent;
}

BesselCurveSettingObject* BesselCurveSettingView::draggedObject() const {
    return mDragged;
}

// Uses the same highlight flag as the selection, but sends no signal.
void BesselCurveSettingView::setCurrentObject(BesselCurveSettingObject* object) {
    if (object == mCurrent) return;
    if (mCurrent) mCurrent->setHighlighted(false);
    mCurrent = object;
    if (object) object->setHighlighted(true);
}

BesselCurveSettingObject* BesselCurveSettingView::previousObject(
    const BesselCurveSettingObject* object) const {
    const int index = indexOfObject(object);
    return index > 0 ? mObjects[index - 1] : nullptr;
}

BesselCurveSettingObject* BesselCurveSettingView::nextObject(const BesselCurveSettingObject* object) const {
    const int index = indexOfObject(object);
    return index >= 0 && index + 1 < mObjects.size() ? mObjects[index + 1] : nullptr;
}

// A point outside the list gets -1, for which both neighbour lookups return null; a point being
// constructed depends on that.
int BesselCurveSettingView::indexOfObject(const BesselCurveSettingObject* object) const {
    for (int i = 0; i < mObjects.size(); ++i) {
        if (mObjects[i] == object) return i;
    }
    return -1;
}

void BesselCurveSettingView::paintGrid(QPainter* painter) {
    const int m = mMargin;
    // 330 for the 346 pixel view. It serves below as the x of the right edge too, the same place
    // that holds the last point.
    const int plotWidth = width() - 2 * m;
    const int plotHeight = height() - 2 * m;
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(QColor(150, 150, 150, 255)));
    const int upper = m + plotHeight / 4;
    // Works out as the margin plus three quarters of the height: 3 * 49 - 16 is 131, the y3 of the
    // presets, as 49 is their y1.
    const int lower = 3 * (m + plotHeight / 4) - 2 * m;
    for (int i = 0; i <= plotWidth / 16; ++i) {
        const int start = m + 16 * i;
        // Dashes are 6 pixels long every 16, and the last one is cut at the right edge: from 328
        // to 330.
        if (start > plotWidth) break;
        const int end = qMin(start + 6, plotWidth);
        painter->drawLine(start, upper, end, upper);
        painter->drawLine(start, lower, end, lower);
    }
    painter->setPen(QPen(QColor(100, 100, 100)));
    painter->drawLine(m, m + plotHeight / 2, plotWidth, m + plotHeight / 2);
    painter->drawLine(m, m, plotWidth, m);
    painter->drawLine(m, m + plotHeight, plotWidth, m + plotHeight);
    painter->drawLine(plotWidth, m, plotWidth, m + plotHeight);
    painter->drawLine(m, m, m, m + plotHeight);
    painter->setPen(QPen(QColor(150, 150, 150)));
    QFont font = painter->font();
    font.setPixelSize(12);
    painter->setFont(font);
    painter->drawText(QRect(m + 5, m, 20, 20), Qt::AlignTop, QStringLiteral("10x"));
    painter->drawText(QRect(m + 5, m + plotHeight / 2, 20, 20), Qt::AlignTop, QStringLiteral("1x"));
    painter->drawText(QRect(m + 5, m + plotHeight - 22, 25, 20), Qt::AlignBottom, QStringLiteral("0.1x"));
}

void BesselCurveSettingView::paintCurve(QPainter* painter) {
    painter->save();
    painter->setPen(QPen(QColor(255, 215, 0)));
    QPainterPath path;
    // Built from the points at every paint, so a moved point needs no more than a repaint to move
    // the curve.
    for (int i = 0; i + 1 < mObjects.size(); ++i) {
        path.addPath(paintedSegment(mObjects[i]->point(), mObjects[i + 1]->point()));
    }
    painter->strokePath(path, painter->pen());
    painter->restore();
}

void BesselCurveSettingView::paintCursorLine(QPainter* painter) {
    painter->save();
    painter->setPen(QPen(Qt::white));
    painter->drawLine(mCursorX, height() - mMargin, mCursorX, mMargin);
    painter->restore();
}

void BesselCurveSettingView::mousePressEvent(QMouseEvent* event) {
    QGraphicsView::mousePressEvent(event);
    mPressed = true;
    // A hit point takes the press: it is selected and ready to drag, while the cursor line stays
    // where it was. A press elsewhere moves the line and selects by x alone, or clears the
    // selection if no point is near.
    mDragged = objectAt(event->pos());
    if (BesselCurveSettingObject* object = mDragged) {
        object->pressAt(event->localPos());
        setSelectedObject(object);
        return;
    }
    setCursorX(event->pos().x());
    setSelectedObject(objectNearCursor());
}

void BesselCurveSettingView::mouseMoveEvent(QMouseEvent* event) {
    QGraphicsView::mouseMoveEvent(event);
    if (!mPressed) {
        viewport()->setCursor(objectAt(event->pos()) ? Qt::PointingHandCursor : Qt::ArrowCursor);
        return;
    }
    if (BesselCurveSettingObject* object = mDragged) {
        object->dragTo(event->localPos());
        // Reported once, on the first drag move after a reset, not for every move.
        if (!mChanged) {
            mChanged = true;
            emit signal_objectChanged(true);
        }
        return;
    }
    setCursorX(event->pos().x());
    setSelectedObject(objectNearCursor());
}

void BesselCurveSettingView::mouseReleaseEvent(QMouseEvent* event) {
    QGraphicsView::mouseReleaseEvent(event);
    // The dragged point may have been deleted or replaced during the drag; both clear this
    // pointer, so it is null and not dangling.
    if (BesselCurveSettingObject* object = mDragged) object->releaseAt(event->localPos());
    mDragged = nullptr;
    mPressed = false;
}

// The inner block ends its painter before the base class opens another on the same viewport, as
// two cannot be active on one device. The base class then draws the points over the curve.
void BesselCurveSettingView::paintEvent(QPaintEvent* event) {
    {
        QPainter painter(viewport());
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.setRenderHint(QPainter::Antialiasing, true);
        paintGrid(&painter);
        paintCurve(&painter);
        paintCursorLine(&painter);
    }
    QGraphicsView::paintEvent(event);
}

void BesselCurveSettingView::removeAllObjects() {
    // Nothing may point at a point once it is gone.
    mDragged = nullptr;
    mCurrent = nullptr;
    QVector<BesselCurveSettingObject*> objects;
    // The list is emptied before the points are deleted, because the selected one sends the
    // selection signal from its destructor and a listener must not meet deleted points there.
    objects.swap(mObjects);
    for (BesselCurveSettingObject* object : objects) delete object;
    mSelected = nullptr;
}

BesselCurveSettingObject* BesselCurveSettingView::addObject(int kind, const QPointF& point, int index) {
    auto* object = new BesselCurveSettingObject(this, kind);
    mScene->addItem(object);
    // Inserted before it is placed, since the placement looks up its neighbours by list position.
    mObjects.insert(index, object);
    object->setPoint(point);
    return object;
}

void BesselCurveSettingView::repaintScene() {
    if (mScene) mScene->update();
    // The grid, curve and cursor line are no scene items, so the viewport is asked to repaint as
    // well.
    viewport()->update();
}

}  // namespace KYZUVideoEngine::Cutbench
