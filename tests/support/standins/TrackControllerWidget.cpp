// Test stand-in of the timeline panel: the header column stand-in (which it
// registers with the project model, as the panel does) beside the ruler
// view stand-in; its handlers record. The timeline issue deletes this file
// when it builds the class.
#include "editor/view/TrackControllerWidget.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "editor/model/ProjectModel.h"
#include "editor/view/TrackSettingListWidget.h"
#include "editor/view/TrackTimeLineView.h"
#include "tests/support/editor/StandInCalls.h"

namespace KYZUVideoEngine::Cutbench {

TrackControllerWidget::TrackControllerWidget(QWidget* parent) : QWidget(parent) {
    setMinimumHeight(300);
    mLayout = new QHBoxLayout(this);
    mLayout->setSpacing(0);
    mLayout->setContentsMargins(0, 0, 0, 0);
    mHeaderList = new TrackSettingListWidget();
    mLayout->addWidget(mHeaderList->containerWidget());
    ProjectModel::instance()->setTrackSettingListWidget(mHeaderList);
    auto* column = new QVBoxLayout();
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);
    mLayout->addLayout(column);
    mRulerView = new TrackTimeLineView();
    column->addWidget(mRulerView);
    column->addStretch();
}

void TrackControllerWidget::onTimePointerMoved(int x) {
    kytest::StandInCalls::record(QStringLiteral("TrackControllerWidget::onTimePointerMoved(%1)").arg(x));
}

void TrackControllerWidget::onScaleChanged(int value) {
    kytest::StandInCalls::record(QStringLiteral("TrackControllerWidget::onScaleChanged(%1)").arg(value));
}

TrackTimeLineView* TrackControllerWidget::rulerView() const {
    return mRulerView;
}

}  // namespace KYZUVideoEngine::Cutbench
