#include "editor/timeline/TrackGraphicsView.h"

#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QtDebug>

#include "editor/helper/Geometry.h"
#include "editor/helper/RefusedFiles.h"
#include "editor/model/ItemModel.h"
#include "editor/model/ProjectModel.h"
#include "editor/timeline/TrackCenterLine.h"
#include "editor/timeline/TrackControllerItem.h"
#include "editor/timeline/TrackControllerManager.h"
#include "editor/timeline/TrackControllerObject.h"
#include "editor/timeline/TrackGraphicsScene.h"
#include "editor/timeline/TrackItemData.h"
#include "editor/timeline/TrackSettingListWidget.h"
#include "editor/timeline/TrackTimeAxisLine.h"
#include "editor/timeline/TrackTransition.h"
#include "editor/timeline/TrackTransitionItem.h"
#include "editor/widgets/DragData.h"

namespace KYZUVideoEngine::Cutbench {

namespace {

constexpr int kScrollBarHeight = 10;
// Where a press brings the time pointer into a clip: this far after its
// start, or half-way into a clip this narrow or narrower.
constexpr int kPointerInset = 3;
constexpr int kTransitionKind = 6;
// A dragged clip lands this far left of the pointer, so that the pointer
// sits inside its picture's first pixels.
constexpr int kDropOffset = 15;

TrackControllerManager& timeline() {
    return *TrackControllerManager::instance();
}

// The program's own payload of a kind the timeline takes (a clip's or a
// transition); any other drag (files from outside, text, an entry of a
// kind no clip has) is not ours to take.
const DragData* payloadOf(const QDropEvent* event) {
    const auto* payload = dynamic_cast<const DragData*>(event->mimeData());
    if (!payload) return nullptr;
    const bool known = payload->kind == kTransitionKind || TrackControllerManager::isClipKind(payload->kind);
    return known ? payload : nullptr;
}

// A dragged clip's x: from the view, left of the pointer; from the header
// column, the start of the timeline.
qreal landingX(qreal x, bool fromView) {
    return fromView && x > kDropOffset ? x - kDropOffset : 0;
}

QPoint truncated(const QPointF& p) {
    return QPoint(static_cast<int>(p.x()), static_cast<int>(p.y()));
}

}  // namespace

TrackGraphicsView::TrackGraphicsView(QWidget* parent) : QGraphicsView(parent) {
    timeline().setTrackView(this);
    setFrameShape(QFrame::NoFrame);
    mScene = new TrackGraphicsScene(this);
    setScene(mScene);
    setRenderHint(QPainter::Antialiasing);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    applySceneRect(QRectF(0, 0, width(), height()));
    horizontalScrollBar()->setFixedHeight(kScrollBarHeight);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, mScene, [this] { mScene->update(); });
    if (TrackSettingListWidget* column = ProjectModel::instance()->trackSettingListWidget()) {
        connect(verticalScrollBar(), &QScrollBar::valueChanged, column,
                &TrackSettingListWidget::setScrollValue);
    }
    mDropIndicator = new TrackCenterLine();
    mTimePointer = new TrackTimeAxisLine();
    mTransitionTargets = new TrackTransition();
    mScene->addItem(mTimePointer);
    mScene->addItem(mDropIndicator);
    mScene->addItem(mTransitionTargets);
    setAcceptDrops(true);
}

TrackGraphicsView::~TrackGraphicsView() {
    if (timeline().trackView() != this) return;
    timeline().removeAllRows();
    timeline().setTrackView(nullptr);
}

void TrackGraphicsView::applySceneRect(const QRectF& rect) {
    QRectF scene(0, 0, qMax<qreal>(rect.width(), width()), qMax<qreal>(rect.height(), height()));
    mScene->setSceneRect(scene);
    if (TrackSettingListWidget* column = ProjectModel::instance()->trackSettingListWidget()) {
        column->mContentWidget->setFixedHeight(static_cast<int>(scene.height()));
    }
    if (verticalScrollBar()->isVisible() || scene.width() > width()) {
        scene.setWidth(scene.width() + verticalScrollBar()->width());
    }
    emit signal_SceneRect(scene);
}

QPointF TrackGraphicsView::viewToScene(const QPointF& point) const {
    const QRectF rect = sceneRect();
    const int barHeight = horizontalScrollBar()->isVisible() ? horizontalScrollBar()->height() : 0;
    const int barWidth = verticalScrollBar()->isVisible() ? verticalScrollBar()->width() : 0;
    const float y = point.y() + scrolledPart(rect.height() - height() + barHeight, *verticalScrollBar());
    const float x = point.x() + scrolledPart(rect.width() - width() + barWidth, *horizontalScrollBar());
    return QPointF(x, y);
}

TrackTransitionItem* TrackGraphicsView::transitionItemAt(const QPointF& point) const {
    const QPointF p = viewToScene(point);
    for (const auto& entry : timeline().transitionItems()) {
        if (entry.second->blockRect().contains(p)) return entry.second;
    }
    return nullptr;
}

TrackControllerItem* TrackGraphicsView::clipItemAt(const QPointF& point, bool byRow) const {
    const QPointF p = viewToScene(point);
    for (const auto& entry : timeline().rowMap()) {
        TrackControllerObject* row = entry.second;
        if (byRow) {
            if (row->rowRect().contains(p)) return row->itemAt(p);
        } else if (TrackControllerItem* item = row->itemAt(p)) {
            return item;
        }
    }
    return nullptr;
}

TrackCenterLine* TrackGraphicsView::dropIndicator() const {
    return mDropIndicator;
}

TrackTimeAxisLine* TrackGraphicsView::timePointer() const {
    return mTimePointer;
}

TrackTransition* TrackGraphicsView::transitionTargets() const {
    return mTransitionTargets;
}

// A press on a transition block selects it; one on a clip hands the clip
// the press; then the time pointer comes into the current clip when the
// press was on it, or jumps to the press and starts scrubbing. The clip's
// selection chose its canvas editor while the pointer was still outside
// it (the media page clears it then): once the pointer is in, the clip is
// selected again, so that the editor shows on the frame the pointer lands
// on.
void TrackGraphicsView::mousePressEvent(QMouseEvent* event) {
    QGraphicsView::mousePressEvent(event);
    const QPointF p = viewToScene(event->localPos());
    mPressedTransition = transitionItemAt(event->localPos());
    if (mPressedTransition) {
        mPressedTransition->pressAt(p);
    } else {
        mPressedItem = clipItemAt(event->localPos(), true);
        if (mPressedItem) mPressedItem->pressAt(p);
    }
    mPressed = true;
    movePointerForPress(p);
}

void TrackGraphicsView::movePointerForPress(const QPointF& scenePoint) {
    TrackControllerItem* current = timeline().currentItem();
    const QRectF bar = current ? current->itemRect() : QRectF();
    if (current && bar.contains(scenePoint)) {
        const QPointF pointer(timeline().timePointerX(), static_cast<int>(bar.top()));
        if (!bar.contains(pointer)) {
            const int inset =
                bar.width() <= kPointerInset ? static_cast<int>(bar.width() / 2) : kPointerInset;
            mTimePointer->moveTo(static_cast<int>(bar.x() + inset));
            timeline().selectItem(current->uuid());
        }
        mScrubbing = false;
    } else {
        mTimePointer->moveTo(static_cast<int>(scenePoint.x()));
        mScrubbing = true;
    }
}

void TrackGraphicsView::mouseMoveEvent(QMouseEvent* event) {
    QGraphicsView::mouseMoveEvent(event);
    const QPointF p = viewToScene(event->localPos());
    if (!mPressed) {
        setHoverCursor(event->localPos());
    } else if (mPressedItem) {
        mPressedItem->dragTo(p);
    }
    if ((event->buttons() & Qt::LeftButton) && mScrubbing) mTimePointer->moveTo(static_cast<int>(p.x()));
}

// Edges of the current clip resize, other clips point; clips of hidden
// rows and empty space show the arrow; a transition block keeps whatever
// cursor there was.
void TrackGraphicsView::setHoverCursor(const QPointF& point) {
    if (transitionItemAt(point)) return;
    TrackControllerItem* clip = clipItemAt(point, true);
    if (!clip) {
        viewport()->setCursor(Qt::ArrowCursor);
        return;
    }
    if (!clip->itemModel() || !clip->itemModel()->isEnabled()) {
        viewport()->setCursor(Qt::ArrowCursor);
        return;
    }
    const int zone = clip->hitZone(viewToScene(point));
    const bool edge = clip->isCurrent() && (zone == 1 || zone == 2);
    viewport()->setCursor(edge ? Qt::SizeHorCursor : Qt::PointingHandCursor);
}

void TrackGraphicsView::mouseReleaseEvent(QMouseEvent* event) {
    QGraphicsView::mouseReleaseEvent(event);
    if (mPressedItem) mPressedItem->releaseAt(viewToScene(event->localPos()));
    mPressedItem = nullptr;
    mPressed = false;
    mDropIndicator->showAt(QPoint(-1000, -1000), 0);
}

void TrackGraphicsView::keyPressEvent(QKeyEvent* event) {
    if (timeline().currentItem() == mPressedItem) mPressedItem = nullptr;
    if (event->key() == Qt::Key_Delete) timeline().deleteCurrentSelection();
}

// The scene's own drag handling is never used: the view places drops itself.
void TrackGraphicsView::dragEnterEvent(QDragEnterEvent* event) {
    const DragData* payload = payloadOf(event);
    if (!payload) {
        if (const auto* ours = dynamic_cast<const DragData*>(event->mimeData())) {
            qWarning(
                "TrackGraphicsView: the dragged entry %s has kind %d, which is no clip or transition; "
                "refused",
                qUtf8Printable(ours->path), ours->kind);
        }
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    if (payload->kind == kTransitionKind) mTransitionTargets->setActive(true);
}

void TrackGraphicsView::dragMoveEvent(QDragMoveEvent* event) {
    handleDragMove(event, true);
}

void TrackGraphicsView::dragLeaveEvent(QDragLeaveEvent* event) {
    handleDragLeave(event);
}

void TrackGraphicsView::dropEvent(QDropEvent* event) {
    handleDrop(event, true);
}

void TrackGraphicsView::handleDragMove(QDragMoveEvent* event, bool fromView) {
    const DragData* payload = payloadOf(event);
    if (!payload) {
        event->ignore();
        return;
    }
    QPointF p = viewToScene(event->posF());
    if (payload->kind == kTransitionKind) {
        // A transition is taken only over a join, so the cursor tells where
        // it would go.
        const bool onJoin = mTransitionTargets->hitAt(truncated(p)) != nullptr;
        mScene->update();
        if (onJoin) {
            event->acceptProposedAction();
        } else {
            event->ignore();
        }
        return;
    }
    event->acceptProposedAction();
    p.setX(landingX(p.x(), fromView));
    mDropIndicator->showAt(truncated(p), payload->kind);
}

void TrackGraphicsView::handleDragLeave(QDragLeaveEvent* /*event*/) {
    mTransitionTargets->setActive(false);
    mDropIndicator->hide();
}

void TrackGraphicsView::handleDrop(QDropEvent* event, bool fromView) {
    const DragData* payload = payloadOf(event);
    if (!payload) {
        event->ignore();
        return;
    }
    QPointF p = viewToScene(event->posF());
    if (payload->kind == kTransitionKind) {
        TrackControllerItem* join = mTransitionTargets->hitAt(truncated(p));
        mTransitionTargets->setActive(false);
        if (!join) {
            event->ignore();
            return;
        }
        event->acceptProposedAction();
        timeline().attachTransition(join, payload->path);
        return;
    }
    event->acceptProposedAction();
    p.setX(landingX(p.x(), fromView));
    dropClip(*payload, truncated(p));
}

// The clip item copies the description; the timeline puts it into the row
// under the point or a new one, its left edge takes a snap point within
// reach as a moved clip's does, over a clip of the row it takes the free
// place nearest, and the rows close their gaps again. The project redraws
// once, with the clip where it stays.
void TrackGraphicsView::dropClip(const DragData& payload, const QPoint& at) {
    // A tile whose file has gone or broken since it was imported makes no
    // clip and no row; the user is told why.
    RefusedFiles refused;
    if (refused.refuses(payload.path, payload.kind)) {
        mDropIndicator->hide();
        timeline().setDraggingType(0);
        refused.report(this);
        return;
    }
    TrackItemData data;
    data.x = at.x();
    data.kind = payload.kind;
    data.thumbnail = payload.thumbnail;
    data.name = payload.name;
    data.width = payload.width;
    data.path = payload.path;
    data.durationFrames = payload.durationFrames;
    auto* item = new TrackControllerItem(data);
    mDropIndicator->hide();
    timeline().placeItem(item, at);
    item->snapDroppedEdge(at.x());
    if (TrackControllerObject* row = item->trackObject()) row->giveFreePlace(item);
    timeline().setDraggingType(0);
    timeline().updateSceneRect();
    ProjectModel::instance()->refreshCurrentFrame();
}

void TrackGraphicsView::resizeEvent(QResizeEvent* event) {
    QGraphicsView::resizeEvent(event);
    timeline().updateSceneRect();
}

void TrackGraphicsView::showEvent(QShowEvent* event) {
    QGraphicsView::showEvent(event);
    applySceneRect(QRectF(0, 0, width(), height()));
}

void TrackGraphicsView::enterEvent(QEvent* event) {
    QGraphicsView::enterEvent(event);
}

void TrackGraphicsView::paintEvent(QPaintEvent* event) {
    QGraphicsView::paintEvent(event);
}

}  // namespace KYZUVideoEngine::Cutbench
