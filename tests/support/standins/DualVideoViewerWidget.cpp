// Test stand-in of the preview panel: a plain widget holding the viewer
// stand-in; its slots only record. The drag sources and drops issue deletes
// this file when it builds the class.
#include "editor/view/DualVideoViewerWidget.h"

#include <QVBoxLayout>

#include "editor/view/BaseViewerWidget.h"
#include "tests/support/editor/StandInCalls.h"

namespace KYZUVideoEngine::Cutbench {

using kytest::StandInCalls;

DualVideoViewerWidget::DualVideoViewerWidget(QWidget* parent) : QWidget(parent) {
    mMainLayout = new QVBoxLayout(this);
    mViewer = new BaseViewerWidget(this);
    mMainLayout->addWidget(mViewer, 1);
}

BaseViewerWidget* DualVideoViewerWidget::viewerWidget() const {
    return mViewer;
}

void DualVideoViewerWidget::startPlayer() {
    StandInCalls::record(QStringLiteral("DualVideoViewerWidget::startPlayer"));
}

void DualVideoViewerWidget::pausePlayer() {
    StandInCalls::record(QStringLiteral("DualVideoViewerWidget::pausePlayer"));
}

void DualVideoViewerWidget::resetPlayer() {
    StandInCalls::record(QStringLiteral("DualVideoViewerWidget::resetPlayer"));
}

bool DualVideoViewerWidget::isPlaying() {
    return false;
}

void DualVideoViewerWidget::setTimeLabel(int /*currentTime*/, int /*total*/, int /*frame*/) {}

void DualVideoViewerWidget::playBtnEvent(int /*status*/) {}

void DualVideoViewerWidget::backBtnEvent() {}

void DualVideoViewerWidget::forwardBtnEvent() {}

void DualVideoViewerWidget::changeContextSize(int index) {
    StandInCalls::record(QStringLiteral("DualVideoViewerWidget::changeContextSize(%1)").arg(index));
}

void DualVideoViewerWidget::playerProgressUpdated(long /*frame*/) {}

void DualVideoViewerWidget::playerStopped() {}

void DualVideoViewerWidget::updateFrame(long /*frame*/) {}

}  // namespace KYZUVideoEngine::Cutbench
