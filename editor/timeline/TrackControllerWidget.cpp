/*
 * Builds the timeline panel and wires its parts together by signals, so that most of the behaviour
 * lies in the constructor's connections. Horizontal scrolling, scene size and pointer position
 * pass between the tracks view and the ruler; drags from the header column are handed to the
 * tracks view. Moves signalled by the pointer or the ruler end in onTimePointerMoved, which turns
 * the scene x into a frame and seeks the project.
 */
#include "editor/timeline/TrackControllerWidget.h"

#include <QDropEvent>
#include <QHBoxLayout>
#include <QScrollBar>
#include <QVBoxLayout>

#include "editor/helper/TrackContentType.h"
#include "editor/model/ProjectModel.h"
#include "editor/model/TrackItemModel.h"
#include "editor/timeline/TrackControllerItem.h"
#include "editor/timeline/TrackControllerManager.h"
#include "editor/timeline/TrackGraphicsView.h"
#include "editor/timeline/TrackPainterTimeLine.h"
#include "editor/timeline/TrackSettingListWidget.h"
#include "editor/timeline/TrackTimeAxisLine.h"
#include "editor/timeline/TrackTimeLineView.h"

namespace KYZUVideoEngine::Cutbench {

namespace {

constexpr int kMinimumHeight = 300;
constexpr int kKeyFrameMarginFrames = 2;

}  // namespace

// The header column is registered before the tracks view and the rows are
// made: both look it up through the project model.
TrackControllerWidget::TrackControllerWidget(QWidget* parent) : QWidget(parent) {
    setMinimumHeight(kMinimumHeight);
    mLayout = new QHBoxLayout(this);
    mLayout->setSpacing(0);
    mLayout->setContentsMargins(0, 0, 0, 0);
    mHeaderList = new TrackSettingListWidget();
    mLayout->addWidget(mHeaderList->containerWidget(), 0);
    // TrackGraphicsView's constructor connects its vertical scroll bar to the registered column
    // only if it finds one; registered later, the headers would not scroll with the rows.
    ProjectModel::instance()->setTrackSettingListWidget(mHeaderList);
    auto* column = new QVBoxLayout();
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);
    mLayout->addLayout(column);
    mTracksView = new TrackGraphicsView();
    mRulerView = new TrackTimeLineView();
    // Both views are made without a parent; adding them to a layout already nested in mLayout
    // makes this widget their owner.
    column->addWidget(mRulerView);
    column->addWidget(mTracksView);

    TrackTimeAxisLine* pointer = mTracksView->timePointer();
    TrackPainterTimeLine* ruler = mRulerView->ruler();
    connect(mTracksView->horizontalScrollBar(), &QScrollBar::valueChanged, mRulerView->horizontalScrollBar(),
            &QScrollBar::setValue);
    // The view already emitted a scene rect while being constructed, before this connection; its
    // showEvent emits one again, which reaches the ruler.
    connect(mTracksView, &TrackGraphicsView::signal_SceneRect, mRulerView,
            &TrackTimeLineView::onTrackSceneRectChanged);
    connect(pointer, &TrackTimeAxisLine::signal_PosChanged, mRulerView, &TrackTimeLineView::setPosition);
    connect(mRulerView, &TrackTimeLineView::signal_TimeLineChanged, pointer, &TrackTimeAxisLine::setPosition);
    connect(ruler, &TrackPainterTimeLine::signal_TimeLineChanged, pointer, &TrackTimeAxisLine::setPosition);
    connect(pointer, &TrackTimeAxisLine::signal_PosChanged, ruler, &TrackPainterTimeLine::setCurrentX);
    // Slots of one signal run in the order they were connected, so the pointer takes the new x
    // before the seek and the clip test run.
    connect(ruler, &TrackPainterTimeLine::signal_TimeLineChanged, this,
            &TrackControllerWidget::onTimePointerMoved);
    connect(pointer, &TrackTimeAxisLine::signal_PosChanged, this, &TrackControllerWidget::onTimePointerMoved);
    // Drags over the header column are the tracks view's.
    connect(mHeaderList, &TrackSettingListWidget::signal_dragMoveEvent, mTracksView,
            &TrackGraphicsView::handleDragMove);
    // Hides the drop indicator and switches off the transition targets when the drag leaves by the
    // header column.
    connect(mHeaderList, &TrackSettingListWidget::signal_dragLeaveEvent, mTracksView,
            &TrackGraphicsView::handleDragLeave);
    connect(mHeaderList, &TrackSettingListWidget::signal_dropEvent, mTracksView,
            &TrackGraphicsView::handleDrop);
}

// A seek; over a key-framed visual clip the canvas frame and the open page
// follow the key-framed values at the new time.
void TrackControllerWidget::onTimePointerMoved(int x) {
    ProjectModel* project = ProjectModel::instance();
    TrackControllerManager* timeline = TrackControllerManager::instance();
    project->seekToFrame(mRulerView->ruler()->xToFrame(x));
    TrackControllerItem* current = timeline->currentItem();
    const int kind = current ? current->contentType() : 0;
    // Without a current clip the kind is 0, so the dereference below relies on 0 being none of
    // these three kinds.
    if (kind != TrackContentMedia && kind != TrackContentSticker && kind != TrackContentText) return;
    auto* model = dynamic_cast<TrackItemModel*>(current->itemModel());
    if (!model || !timeline->isTimePointerInCurrentItem(kKeyFrameMarginFrames) || !model->hasKeyFrames())
        return;
    project->refreshSettingPanelAfterDraw();
    project->refreshCurrentFrame();
    project->showTransformEditor(model);
}

// The value is unused and relayoutItems takes no argument, so the new zoom must already be in
// place.
void TrackControllerWidget::onScaleChanged(int /*value*/) {
    TrackControllerManager::instance()->relayoutItems();
}

TrackTimeLineView* TrackControllerWidget::rulerView() const {
    return mRulerView;
}

TrackGraphicsView* TrackControllerWidget::tracksView() const {
    return mTracksView;
}

TrackSettingListWidget* TrackControllerWidget::headerList() const {
    return mHeaderList;
}

}  // namespace KYZUVideoEngine::Cutbench
