/*
 * Reports mouse, key, focus and visibility events of an item-based list as signals, steered by
 * three flags. Selection changes made here come before the base class handles the release, whereas
 * a key goes to the base class first.
 */
#include "editor/widgets/CListWidget.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include "editor/widgets/CListDelegate.h"

namespace KYZUVideoEngine::Cutbench {

CListWidget::CListWidget(QWidget* parent) : QListWidget(parent) {
    setMovement(QListView::Static);
    setDragDropMode(QAbstractItemView::NoDragDrop);
    setDragEnabled(false);
    setContextMenuPolicy(Qt::CustomContextMenu);
    // The view does not take ownership of a delegate, so the parent passed here is what deletes
    // it.
    setItemDelegate(new CListDelegate(this));
}

void CListWidget::setClearOnBlankClick(bool value) {
    mClearOnBlankClick = value;
}

void CListWidget::setClearOnFocusOut(bool value) {
    mClearOnFocusOut = value;
}

void CListWidget::setFocusOnEnter(bool value) {
    mFocusOnEnter = value;
}

void CListWidget::mouseReleaseEvent(QMouseEvent* event) {
    // With the flag off, a left release on empty space reaches the second branch, where itemAt
    // gives null, so receivers can get a null item.
    if (!indexAt(event->pos()).isValid() && mClearOnBlankClick) {
        clearSelection();
        emit signal_unCheckedItem();
    } else if (event->button() == Qt::LeftButton) {
        emit signal_selectedItem(itemAt(event->pos()));
    }
    QListView::mouseReleaseEvent(event);
}

void CListWidget::keyPressEvent(QKeyEvent* event) {
    QAbstractItemView::keyPressEvent(event);
    if (event->key() == Qt::Key_Delete) emit signal_keyDelete();
}

void CListWidget::focusOutEvent(QFocusEvent* event) {
    // The reason is checked so that keyboard focus changes and window switches leave the selection
    // alone.
    if (mClearOnFocusOut && event->reason() == Qt::MouseFocusReason) {
        clearSelection();
        emit signal_unCheckedItem();
    }
}

void CListWidget::enterEvent(QEvent* /*event*/) {
    if (mFocusOnEnter) setFocus();
}

void CListWidget::closeEvent(QCloseEvent* /*event*/) {
    emit signal_close();
}

void CListWidget::showEvent(QShowEvent* /*event*/) {
    emit signal_show();
}

}  // namespace KYZUVideoEngine::Cutbench
