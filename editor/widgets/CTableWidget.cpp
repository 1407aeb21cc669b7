/*
 * Adds clearing of the selection and a Delete signal to a table. A blank click clears by default,
 * a lost focus only on request.
 */
#include "editor/widgets/CTableWidget.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>

namespace KYZUVideoEngine::Cutbench {

CTableWidget::CTableWidget(QWidget* parent) : QTableWidget(parent) {
    setDragDropMode(QAbstractItemView::NoDragDrop);
    setDragEnabled(false);
    setContextMenuPolicy(Qt::CustomContextMenu);
}

void CTableWidget::setClearOnBlankClick(bool value) {
    mClearOnBlankClick = value;
}

void CTableWidget::setClearOnFocusOut(bool value) {
    mClearOnFocusOut = value;
}

void CTableWidget::mouseReleaseEvent(QMouseEvent* event) {
    // The selection is cleared before the base class sees the release; with the flag off the
    // release just goes on to it.
    if (!indexAt(event->pos()).isValid() && mClearOnBlankClick) {
        clearSelection();
        emit signal_unCheckedItem();
    }
    QAbstractItemView::mouseReleaseEvent(event);
}

void CTableWidget::keyPressEvent(QKeyEvent* event) {
    // The base class handles the key first, so receivers of signal_keyDelete run after it.
    QAbstractItemView::keyPressEvent(event);
    if (event->key() == Qt::Key_Delete) emit signal_keyDelete();
}

void CTableWidget::focusOutEvent(QFocusEvent* event) {
    // Focus lost by keyboard or window switch keeps the selection.
    if (mClearOnFocusOut && event->reason() == Qt::MouseFocusReason) {
        clearSelection();
        emit signal_unCheckedItem();
    }
}

}  // namespace KYZUVideoEngine::Cutbench
