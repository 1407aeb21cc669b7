/*
 * Turns pointer input on the canvas into edits of one EditorObject and draws its frame. A hover
 * move picks the zone, a press records the starting state, moves compute a new rectangle or angle
 * from that state, and the release ends the edit. Points pass between scene pixels, canvas
 * coordinates (through mViewMatrix) and object coordinates (through itemMatrix). mCurrentRect is
 * the rectangle being worked on and mFrameRect the one drawn; the signal sent after an edit lets
 * the view reload both from the clip.
 */
#include "editor/canvas/EditorControllerObject.h"

#include <cmath>

#include <QCursor>
#include <QGraphicsScene>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSceneWheelEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include "editor/canvas/EditorGraphicsView.h"
#include "editor/canvas/EditorObject.h"
#include "editor/helper/Geometry.h"
#include "editor/helper/Theme.h"
#include "editor/helper/TrackContentType.h"
#include "editor/model/AssetTrackItemModel.h"
#include "editor/model/ItemMaskModel.h"
#include "editor/model/TrackItemModel.h"

namespace KYZUVideoEngine::Cutbench {

namespace {

constexpr int kHandleRadius = 5;
constexpr double kTolerancePixels = 5.0;
// A multiple of the tolerance, not a pixel count.
constexpr float kRotateReach = 4.0f;
constexpr float kWheelStep = 0.03f;

QPoint truncated(QPointF point) {
    return QPoint(static_cast<int>(point.x()), static_cast<int>(point.y()));
}

// The cursor of the turn zones, made once.
QCursor rotationCursor() {
    // Built on first use rather than at program start, since a QPixmap needs the running
    // application.
    static const QCursor cursor = [] {
        const QPixmap image(QStringLiteral(":trackIcons/trackIcons/rotation_mouse.png"));
        const QPixmap small = image.scaled(image.size() * 0.3, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        return QCursor(small, small.width() / 2, small.height() / 2);
    }();
    return cursor;
}

}  // namespace

EditorControllerObject::EditorControllerObject(EditorGraphicsView* view, QGraphicsItem* parent)
    : QGraphicsObject(parent), mPen(accentColor(), 2), mBrush(accentColor(), Qt::SolidPattern), mView(view) {
    setAcceptHoverEvents(true);
}

// The view also calls this after an edit to hand over the reloaded rectangle, so it replaces
// mCurrentRect even in the middle of a drag. Detaching keeps the old rectangles, but boundingRect
// is empty from then on.
void EditorControllerObject::setEditorObject(EditorObject* object) {
    mEditorObject = object;
    if (!object) return;
    prepareGeometryChange();
    mCurrentRect = mFrameRect = object->boundingRect();
    mBrush.setColor(object->frameColor());
    mPen.setColor(object->frameColor());
}

void EditorControllerObject::updateViewMatrix() {
    prepareGeometryChange();
    mViewMatrix = mView->canvasMatrix();
    mInverseViewMatrix = mViewMatrix.inverted();
}

QMatrix EditorControllerObject::itemMatrix() const {
    return mEditorObject ? mEditorObject->matrix() * mViewMatrix : mViewMatrix;
}

QRectF EditorControllerObject::boundingRect() const {
    // mapRect gives the upright rectangle around the turned frame, while paint maps the corners
    // one by one to draw the frame itself.
    return mEditorObject ? itemMatrix().mapRect(mCurrentRect) : QRectF();
}

void EditorControllerObject::paint(QPainter* painter, const QStyleOptionGraphicsItem* /*option*/,
                                   QWidget* /*widget*/) {
    if (!mEditorObject) return;
    painter->save();
    const QMatrix t = itemMatrix();
    const QPointF tl = t.map(mFrameRect.topLeft());
    const QPointF tr = t.map(mFrameRect.topRight());
    const QPointF bl = t.map(mFrameRect.bottomLeft());
    const QPointF br = t.map(mFrameRect.bottomRight());
    const QPointF c = t.map(mFrameRect.center());
    mPen.setWidth(2);
    painter->setPen(mPen);
    painter->setBrush(Qt::NoBrush);
    QPainterPath frame(tl);
    frame.lineTo(tr);
    frame.lineTo(br);
    frame.lineTo(bl);
    frame.closeSubpath();
    painter->drawPath(frame);
    painter->setBrush(mBrush);
    painter->setPen(QPen(Qt::white, 2));
    const QPointF handles[] = {tl, (tl + tr) / 2, tr, (tl + bl) / 2, c, (tr + br) / 2, bl, (bl + br) / 2, br};
    for (const QPointF& handle : handles) {
        const QPoint at = truncated(handle);
        // Corners rounded by half the side: a circle.
        painter->drawRoundedRect(
            QRect(at.x() - kHandleRadius, at.y() - kHandleRadius, 2 * kHandleRadius, 2 * kHandleRadius), 100,
            100, Qt::RelativeSize);
    }
    painter->restore();
}

// Edges are tested before the turn squares, and left before right, so a point within the tolerance
// of both sides of a narrow rectangle counts as left. With a 100 x 100 rectangle and d = 5, (2, 3)
// is TopLeft, (2, 50) is Left, (10, 10) is Rotate and (50, 50) is Move. (10, 50) is None: it lies
// within 20 of the left edge but far from a corner.
int EditorControllerObject::zoneAt(QPointF p, const QRectF& rect, double d) {
    const double dl = std::fabs(p.x() - rect.left());
    const double dr = std::fabs(rect.right() - p.x());
    const double dt = std::fabs(p.y() - rect.top());
    const double db = std::fabs(rect.bottom() - p.y());
    if (dl <= d) return dt <= d ? TopLeft : db <= d ? BottomLeft : Left;
    if (dr <= d) return dt <= d ? TopRight : db <= d ? BottomRight : Right;
    if (dt <= d) return Top;
    if (db <= d) return Bottom;
    const float reach = static_cast<float>(kRotateReach * d);
    if (dl <= reach || dr <= reach) return dt <= reach || db <= reach ? Rotate : None;
    return rect.contains(p) ? Move : None;
}

// Counts the turn in steps of 45 degrees, rounding up from a remainder of 24, then adds the zone's
// own offset. Right at 90 degrees gives 2 + 2 = 4, so index 0, the vertical cursor; TopLeft at 30
// degrees gives 1 + 3 = 4, again 0.
int EditorControllerObject::resizeCursorIndex(int zone, int degrees) {
    const int a = std::abs(degrees) % 180;
    int k = a / 45 + (a % 45 > 23 ? 1 : 0);
    switch (zone) {
        case TopRight:
        case BottomLeft:
            k += 1;
            break;
        case Left:
        case Right:
            k += 2;
            break;
        case TopLeft:
        case BottomRight:
            k += 3;
            break;
        default:
            break;
    }
    return k % 4;
}

// One axis of the drag drives both: the left and right edges use dx, the other zones dy, with the
// sign flipped where outward is positive. A negative dx or dy grows the rectangle. Pulling Right
// by 10 on a 200 x 100 rectangle with divisor (1, 1) gives dx = -10 and dy = -5, hence 220 x 110
// about the same centre. The sides of the press rectangle and the divisor's components must not be
// zero, as they are divided by.
QRectF EditorControllerObject::draggedRect(int zone, const QRectF& pressRect, QPointF delta,
                                           QPointF divisor) {
    double dx = delta.x();
    double dy = delta.y();
    const double w = pressRect.width();
    const double h = pressRect.height();
    switch (zone) {
        case Top:
            dx = dy * w / h;
            break;
        case Bottom:
            dy = -dy;
            dx = dy * w / h;
            break;
        case Left:
            dy = dx * h / w;
            break;
        case Right:
            dx = -dx;
            dy = dx * h / w;
            break;
        case BottomLeft:
        case BottomRight:
            dy = -dy;
            dx = dy * w / h;
            break;
        default:  // the top corners: only the vertical movement counts
            dx = dy * w / h;
            break;
    }
    dx /= divisor.x();
    dy /= divisor.y();
    return pressRect.adjusted(dx, dy, -dx, -dy);
}

void EditorControllerObject::hoverMoveEvent(QGraphicsSceneHoverEvent* event) {
    int zone = None;
    bool invertible = false;
    const QMatrix inverse = itemMatrix().inverted(&invertible);
    // A frame scaled to nothing (or a canvas of no size) has no zones.
    if (mEditorObject && invertible && mViewMatrix.m11() != 0) {
        // Dividing by the view scale keeps the tolerance at 5 view pixels: at a scale of 0.5 it is
        // 10 canvas units.
        zone = zoneAt(inverse.map(event->scenePos()), mCurrentRect, kTolerancePixels / mViewMatrix.m11());
    }
    mHitZone = zone;
    showCursorFor(zone);
    QGraphicsObject::hoverMoveEvent(event);
}

void EditorControllerObject::showCursorFor(int zone) {
    // Removes the turn cursor pushed by an earlier call, so repeated moves in a turn zone do not
    // pile up override cursors.
    QGuiApplication::restoreOverrideCursor();
    switch (zone) {
        case Rotate:
            QGuiApplication::setOverrideCursor(rotationCursor());
            return;
        case None:
            setCursor(Qt::ArrowCursor);
            return;
        case Move:
            setCursor(Qt::OpenHandCursor);
            return;
        default:
            break;
    }
    static const Qt::CursorShape shapes[] = {Qt::SizeVerCursor, Qt::SizeBDiagCursor, Qt::SizeHorCursor,
                                             Qt::SizeFDiagCursor};
    setCursor(shapes[resizeCursorIndex(zone, decomposeMatrix(itemMatrix()).rotation)]);
}

void EditorControllerObject::hoverLeaveEvent(QGraphicsSceneHoverEvent* event) {
    mHitZone = None;
    QGuiApplication::restoreOverrideCursor();
    setCursor(Qt::ArrowCursor);
    prepareGeometryChange();
    mCurrentRect = mFrameRect;
    QGraphicsObject::hoverLeaveEvent(event);
}

void EditorControllerObject::mousePressEvent(QGraphicsSceneMouseEvent* event) {
    // Accepted in every zone, so that the moves and the release of a press
    // that selects nothing come here and do nothing.
    event->accept();
    bool invertible = false;
    const QMatrix inverse = itemMatrix().inverted(&invertible);
    // The zone comes from the last hover move; the press does not work it out again.
    if (mHitZone == None || !mEditorObject || !invertible) return;
    const QPointF q = event->scenePos();
    mPressed = true;
    mPressObjectPoint = inverse.map(q);
    // Kept because edits can change the object's matrix during the drag. Later points must go
    // through the same matrix as the press point for their difference to be the pointer's
    // movement.
    mPressMatrix = itemMatrix();
    mPressCanvasPoint = mInverseViewMatrix.map(q);
    mPressRect = mCurrentRect;
    mEditorObject->rotate(true, 0);
}

void EditorControllerObject::mouseMoveEvent(QGraphicsSceneMouseEvent* event) {
    if (mHitZone == None || !mPressed || !mEditorObject) return;
    const QPointF q = event->scenePos();
    // Starts over from the press rectangle on every move: the reload after the previous step has
    // replaced mCurrentRect, and the delta is the whole way from the press, not the last step.
    mCurrentRect = mPressRect;
    if (mHitZone == Rotate) {
        turnTo(mInverseViewMatrix.map(q));
        return;
    }
    if (mHitZone == Move) {
        const QPointF delta = mInverseViewMatrix.map(q) - mPressCanvasPoint;
        const QPointF divisor = mEditorObject->scaleFactor();
        mCurrentRect.translate(delta.x() / divisor.x(), delta.y() / divisor.y());
    } else {
        bool invertible = false;
        const QMatrix inverse = mPressMatrix.inverted(&invertible);
        if (!invertible) return;
        mCurrentRect = draggedRect(mHitZone, mPressRect, inverse.map(q) - mPressObjectPoint,
                                   mEditorObject->scaleFactor());
    }
    apply();
}

void EditorControllerObject::turnTo(QPointF canvasPoint) {
    const QPoint centre = truncated(mCurrentRect.center());
    const QPoint from = truncated(mPressCanvasPoint);
    const QPoint to = truncated(canvasPoint);
    // A turn through the centre has no angle.
    if (from == centre || to == centre) return;
    const double angle = angleAtPoint(centre, from, to);
    if (!std::isfinite(angle)) return;
    // The angle is the total since the press, measured against the base set by the rotate call
    // there.
    mEditorObject->rotate(false, static_cast<float>(angle));
    emit signal_valueChanged();
    if (scene()) scene()->update();
}

void EditorControllerObject::apply() {
    // A drag far enough past the centre would turn the rectangle inside out; it collapses to no
    // size at the last top left corner instead.
    if (mCurrentRect.width() <= 0 || mCurrentRect.height() <= 0) {
        mCurrentRect = QRectF(mFrameRect.topLeft(), QSizeF(0, 0));
    }
    prepareGeometryChange();
    mFrameRect = mCurrentRect;
    mEditorObject->setRect(mCurrentRect);
    // Sent after setRect, because the view's handler reloads the rectangle from the clip and would
    // otherwise bring back the old one.
    emit signal_valueChanged();
    if (scene()) scene()->update();
}

void EditorControllerObject::mouseReleaseEvent(QGraphicsSceneMouseEvent* event) {
    mPressed = false;
    if (mHitZone != None) {
        mHitZone = None;
        setCursor(Qt::ArrowCursor);
        prepareGeometryChange();
        mCurrentRect = mFrameRect;
        // Runs for a plain click as well, since the zone alone decides.
        if (mEditorObject) mEditorObject->finishEdit();
    }
    QGraphicsObject::mouseReleaseEvent(event);
}

void EditorControllerObject::wheelEvent(QGraphicsSceneWheelEvent* event) {
    if (!mEditorObject || !mView) return;
    wheelScale(event->delta() > 0);
}

// Adds or subtracts 0.03 on both components, so the ratio of unequal scales shifts: (1, 0.5)
// becomes (1.03, 0.53). Edit mode 2 changes the mask of a media clip, mode 1 the clip itself.
void EditorControllerObject::wheelScale(bool up) {
    ItemModel* clip = mEditorObject->model();
    ItemMaskModel* mask = nullptr;
    auto* track = dynamic_cast<TrackItemModel*>(clip);
    QPointF scale(1, 1);
    if (mView->editMode() == 2 && clip && clip->type() == TrackContentMedia) {
        auto* media = dynamic_cast<AssetTrackItemModel*>(clip);
        mask = media ? media->maskModel() : nullptr;
        if (mask) scale = mask->scale();
    } else if (mView->editMode() == 1 && track) {
        scale = track->scale();
    }
    const float step = up ? kWheelStep : -kWheelStep;
    scale += QPointF(step, step);
    // A scale of nothing or less would leave a frame that no pointer finds.
    if (scale.x() <= 0 || scale.y() <= 0) return;
    if (mask) {
        mask->setScale(scale);
    } else if (mView->editMode() == 1 && track) {
        track->setScale(scale);
    }
    if (scene()) scene()->update();
    emit signal_valueChanged();
}

}  // namespace KYZUVideoEngine::Cutbench
