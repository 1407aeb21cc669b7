/*
 * Holds the pointer's x in mX and paints the line there. A move clamps x, hands it to the
 * controller manager, repaints the scene and ends in testInside. That check compares the manager's
 * copy of x, not mX, with the selected clip, so setTimePointerX has to come first. It emits only
 * when the answer differs from the last one.
 */
#include "editor/timeline/TrackTimeAxisLine.h"

#include <QGraphicsScene>
#include <QPainter>

#include "editor/model/ItemModel.h"
#include "editor/model/ProjectModel.h"
#include "editor/timeline/TrackControllerItem.h"
#include "editor/timeline/TrackControllerManager.h"

namespace KYZUVideoEngine::Cutbench {

namespace {

constexpr int kLineLength = 1000000;

TrackControllerManager& timeline() {
    return *TrackControllerManager::instance();
}

// The x of the content's end; 0 without an engine, which has no frames.
int contentEnd() {
    return timeline().frameToPosition(static_cast<int>(ProjectModel::instance()->totalFrames()));
}

}  // namespace

TrackTimeAxisLine::TrackTimeAxisLine() {
    setZValue(60);
    // Crossing an edge of the selected clip thus reaches the project model through
    // selectionChanged.
    connect(this, &TrackTimeAxisLine::signal_timeLineIsEnter, ProjectModel::instance(),
            &ProjectModel::selectionChanged);
}

void TrackTimeAxisLine::moveTo(int x) {
    if (x < 0) x = 0;
    const int end = contentEnd();
    if (x > end) x = end;
    mX = x;
    timeline().setTimePointerX(x);
    if (scene()) scene()->update();
    // Emitted after mX and the manager's copy are set, so a listener that reads either gets the
    // new x.
    emit signal_PosChanged(x);
    testInside();
}

void TrackTimeAxisLine::setPosition(int x) {
    if (x < 0) x = 0;
    // Without an engine contentEnd is 0 and the clamp would pull every x to 0, so it is skipped;
    // mX then keeps its old value and only the manager gets x.
    if (ProjectModel::instance()->editManager()) {
        const int end = contentEnd();
        if (x > end) x = end;
        mX = x;
    }
    timeline().setTimePointerX(x);
    if (scene()) scene()->update();
    testInside();
}

int TrackTimeAxisLine::pointerX() const {
    return mX;
}

bool TrackTimeAxisLine::isInCurrentItem() const {
    TrackControllerItem* current = timeline().currentItem();
    ItemModel* model = current ? current->itemModel() : nullptr;
    // No selected clip, or one without a model, counts as outside. For a clip drawn from x 100 to
    // 200, 100 and 200 are inside and 201 is not.
    if (!model) return false;
    const int pointer = timeline().timePointerX();
    return timeline().frameToX(model->startFrame()) <= pointer &&
           pointer <= timeline().frameToX(model->endFrame());
}

void TrackTimeAxisLine::testInside() {
    const bool inside = isInCurrentItem();
    if (inside == mInside) return;
    mInside = inside;
    emit signal_timeLineIsEnter(mInside);
}

QRectF TrackTimeAxisLine::boundingRect() const {
    // Covers the whole scene because the item itself stays put and only the painted x changes, so
    // a move needs no prepareGeometryChange.
    return scene() ? scene()->sceneRect() : QRectF(0, 0, 0, 0);
}

void TrackTimeAxisLine::paint(QPainter* painter, const QStyleOptionGraphicsItem* /*option*/,
                              QWidget* /*widget*/) {
    painter->setPen(Qt::white);
    painter->drawLine(QPointF(mX, 0), QPointF(mX, kLineLength));
}

}  // namespace KYZUVideoEngine::Cutbench
