#include "editor/app/MainWidget.h"

#include <QSplitter>
#include <QVBoxLayout>

#include "editor/app/CenterBarWidget.h"
#include "editor/app/TopBarWidget.h"
#include "editor/helper/Theme.h"
#include "editor/library/EachGroupWidget.h"
#include "editor/preview/DualVideoViewerWidget.h"
#include "editor/timeline/TrackControllerWidget.h"
#include "editor/timeline/TrackTimeLineView.h"
#include "editor/widgets/CSlider.h"

namespace KYZUVideoEngine::Cutbench {

namespace {

constexpr int kStartZoomLevel = 9;
// A splitter shares its room by the parts' base sizes, which Qt takes from
// the parts' first sizes times their stretch factors unless they are given,
// and raises to the parts' minimum sizes. Given in the ratio of the factors
// and above every minimum, the factors alone decide whatever the parts' own
// size hints; the bars keep their fixed heights.
constexpr int kBaseUnit = 1000;

}  // namespace

// The order matters: the preview panel registers the player with the
// project model and the timeline panel its header column while they are
// built.
MainWidget::MainWidget(QWidget* parent) : QWidget(parent) {
    mLayout = new QVBoxLayout(this);
    mLayout->setContentsMargins(0, 0, 0, 0);
    mOuterSplitter = new QSplitter(Qt::Vertical);
    mInnerSplitter = new QSplitter(Qt::Horizontal);
    // The inner splitter becomes the outer one's child, so the rule colours
    // both splitters' handles.
    mOuterSplitter->setStyleSheet(
        QStringLiteral("QSplitter::handle { background-color: %1 }").arg(frameColorName()));
    mOuterSplitter->setHandleWidth(5);

    mTopBar = new TopBarWidget();
    mOuterSplitter->addWidget(mTopBar);
    mOuterSplitter->addWidget(mInnerSplitter);
    mLayout->addWidget(mOuterSplitter);

    mTimelinePanel = new TrackControllerWidget();

    mResourceColumn = new EachGroupWidget();
    mInnerSplitter->addWidget(mResourceColumn);
    mPreviewPanel = new DualVideoViewerWidget();
    mInnerSplitter->addWidget(mPreviewPanel);
    mInnerSplitter->setStretchFactor(0, 3);
    mInnerSplitter->setStretchFactor(1, 7);

    mToolBar = new CenterBarWidget();
    mOuterSplitter->addWidget(mToolBar);
    mOuterSplitter->addWidget(mTimelinePanel);
    mOuterSplitter->setStretchFactor(1, 6);
    mOuterSplitter->setStretchFactor(3, 3);
    for (int i = 0; i < mOuterSplitter->count(); ++i) mOuterSplitter->setCollapsible(i, false);
    for (int i = 0; i < mInnerSplitter->count(); ++i) mInnerSplitter->setCollapsible(i, false);
    mOuterSplitter->setSizes({0, 6 * kBaseUnit, 0, 3 * kBaseUnit});
    mInnerSplitter->setSizes({3 * kBaseUnit, 7 * kBaseUnit});

    wireZoom();
    setAcceptDrops(true);
}

// The ruler's wheel zoom sets the ruler first and then the slider, whose
// change comes back to the ruler unchanged; every change lays the timeline
// out again.
void MainWidget::wireZoom() {
    TrackTimeLineView* ruler = mTimelinePanel->rulerView();
    connect(mToolBar, &CenterBarWidget::signal_scaleValueChanged, ruler, &TrackTimeLineView::setZoomLevel);
    connect(ruler, &TrackTimeLineView::signal_scaleValueChanged, mToolBar->zoomSlider(),
            &QAbstractSlider::setValue);
    connect(mToolBar, &CenterBarWidget::signal_scaleValueChanged, mTimelinePanel,
            &TrackControllerWidget::onScaleChanged);
    connect(ruler, &TrackTimeLineView::signal_scaleValueChanged, mTimelinePanel,
            &TrackControllerWidget::onScaleChanged);
    mToolBar->zoomSlider()->setValue(kStartZoomLevel);
}

TopBarWidget* MainWidget::topBar() const {
    return mTopBar;
}

TrackControllerWidget* MainWidget::timelinePanel() const {
    return mTimelinePanel;
}

DualVideoViewerWidget* MainWidget::previewPanel() const {
    return mPreviewPanel;
}

EachGroupWidget* MainWidget::resourceColumn() const {
    return mResourceColumn;
}

CenterBarWidget* MainWidget::toolBar() const {
    return mToolBar;
}

}  // namespace KYZUVideoEngine::Cutbench
