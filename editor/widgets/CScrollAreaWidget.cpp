/*
 * Builds a vertical scroll area around its own content widget, then lets one flag gate the wheel
 * and another tie the scroll bar to the pointer.
 */
#include "editor/widgets/CScrollAreaWidget.h"

#include <QVBoxLayout>
#include <QWheelEvent>

namespace KYZUVideoEngine::Cutbench {

CScrollAreaWidget::CScrollAreaWidget(QWidget* parent) : QScrollArea(parent) {
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    mContentWidget = new QWidget(this);
    setWidget(mContentWidget);
    setWidgetResizable(true);
    // A layout constructed with a widget installs itself on it, so owners only need to add to
    // mContentLayout.
    mContentLayout = new QVBoxLayout(mContentWidget);
    mContentWidget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void CScrollAreaWidget::setWheelEnabled(bool enabled) {
    mWheelEnabled = enabled;
}

void CScrollAreaWidget::setAutoHideScrollBar(bool value) {
    mAutoHideScrollBar = value;
    // With auto-hide on, the bar stays hidden until the next enter event; with it off, enter and
    // leave no longer touch the policy and the bar stays shown.
    setVerticalScrollBarPolicy(value ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn);
}

void CScrollAreaWidget::wheelEvent(QWheelEvent* event) {
    if (mWheelEnabled) {
        QAbstractScrollArea::wheelEvent(event);
    } else {
        event->ignore();
    }
}

void CScrollAreaWidget::enterEvent(QEvent* /*event*/) {
    if (mAutoHideScrollBar) setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

void CScrollAreaWidget::leaveEvent(QEvent* /*event*/) {
    if (mAutoHideScrollBar) setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

}  // namespace KYZUVideoEngine::Cutbench
