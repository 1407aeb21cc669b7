/*
 * Builds the fixed-width header column inside a container and passes its drag events on as
 * signals. dragEnterEvent decides by the payload whether a drag is taken; moves, leaves and drops
 * are handed over as they come. Both scroll bars are hidden, and setScrollValue moves the column.
 */
#include "editor/timeline/TrackSettingListWidget.h"

#include <QDragEnterEvent>
#include <QScrollBar>
#include <QVBoxLayout>

#include "editor/helper/Theme.h"
#include "editor/model/ProjectModel.h"
#include "editor/widgets/DragData.h"

namespace KYZUVideoEngine::Cutbench {

namespace {

constexpr int kColumnWidth = 200;
// The headers line up with the rows under the 40-pixel ruler.
constexpr int kRulerHeight = 40;
constexpr int kBottomMargin = 10;

}  // namespace

TrackSettingListWidget::TrackSettingListWidget() : CScrollAreaWidget(nullptr) {
    mContainer = new QWidget();
    mContainer->setStyleSheet(
        QStringLiteral(
            "background-color:%1;border-width:1px;border-style:none solid none none;border-color:%2;")
            .arg(backgroundColorName(), panelColorName()));
    auto* layout = new QVBoxLayout(mContainer);
    // This makes the column a child of the container, so deleting the container deletes the
    // column, but not the reverse.
    layout->addWidget(this);
    layout->setContentsMargins(0, kRulerHeight, 0, kBottomMargin);

    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    // The column scrolls with the tracks only, never by the wheel.
    setWheelEnabled(false);
    setFixedWidth(kColumnWidth);
    mContainer->setFixedWidth(kColumnWidth);
    mContentWidget->setFixedWidth(kColumnWidth);
    setAcceptDrops(true);
}

TrackSettingListWidget::~TrackSettingListWidget() {
    ProjectModel* model = ProjectModel::instance();
    // Another column registered in the meantime stays registered.
    if (model->trackSettingListWidget() == this) model->setTrackSettingListWidget(nullptr);
}

QWidget* TrackSettingListWidget::containerWidget() const {
    return mContainer;
}

void TrackSettingListWidget::setScrollValue(int value) {
    verticalScrollBar()->setValue(value);
}

void TrackSettingListWidget::dragEnterEvent(QDragEnterEvent* event) {
    // The cast can succeed because Qt hands a drag within one process the source's own QMimeData
    // object.
    if (dynamic_cast<const DragData*>(event->mimeData())) event->acceptProposedAction();
}

void TrackSettingListWidget::dragMoveEvent(QDragMoveEvent* event) {
    // The event lives only during this call, so slots must be connected directly, not queued.
    emit signal_dragMoveEvent(event, false);
}

void TrackSettingListWidget::dragLeaveEvent(QDragLeaveEvent* event) {
    emit signal_dragLeaveEvent(event, false);
}

void TrackSettingListWidget::dropEvent(QDropEvent* event) {
    emit signal_dropEvent(event, false);
}

}  // namespace KYZUVideoEngine::Cutbench
