/*
 * Reports showing and closing as signals; the close event stays accepted, so the widget still
 * closes.
 */
#include "editor/widgets/CWidget.h"

namespace KYZUVideoEngine::Cutbench {

CWidget::CWidget(QWidget* parent) : QWidget(parent) {}

void CWidget::showEvent(QShowEvent* /*event*/) {
    emit signal_show();
}

void CWidget::closeEvent(QCloseEvent* /*event*/) {
    emit signal_close();
}

}  // namespace KYZUVideoEngine::Cutbench
