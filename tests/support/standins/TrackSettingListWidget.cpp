// Test stand-in of the track header column: an empty column inside its
// container. The timeline issue deletes this file when it builds the class.
#include "editor/view/TrackSettingListWidget.h"

#include <QVBoxLayout>

namespace KYZUVideoEngine::Cutbench {

TrackSettingListWidget::TrackSettingListWidget() {
    mContainer = new QWidget();
    auto* layout = new QVBoxLayout(mContainer);
    layout->setContentsMargins(0, 40, 0, 10);
    layout->addWidget(this);
    setFixedWidth(200);
    mContainer->setFixedWidth(200);
}

QWidget* TrackSettingListWidget::containerWidget() const {
    return mContainer;
}

void TrackSettingListWidget::setScrollValue(int /*value*/) {}

void TrackSettingListWidget::dragMoveEvent(QDragMoveEvent* event) {
    emit signal_dragMoveEvent(event, false);
}

void TrackSettingListWidget::dragLeaveEvent(QDragLeaveEvent* event) {
    emit signal_dragLeaveEvent(event, false);
}

void TrackSettingListWidget::dropEvent(QDropEvent* event) {
    emit signal_dropEvent(event, false);
}

}  // namespace KYZUVideoEngine::Cutbench
