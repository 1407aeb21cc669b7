/*
 * Turns input on a list view into signals, with flags that decide what a blank click, a lost focus
 * and an entering pointer do. Mouse releases and keys also reach the Qt base classes, while the
 * other handlers stop here.
 */
#include "editor/widgets/CListView.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>

namespace KYZUVideoEngine::Cutbench {

CListView::CListView(QWidget* parent) : QListView(parent) {
    setMovement(QListView::Static);
    setDragDropMode(QAbstractItemView::NoDragDrop);
    setDragEnabled(false);
    setContextMenuPolicy(Qt::CustomContextMenu);
}

void CListView::setClearOnBlankClick(bool value) {
    mClearOnBlankClick = value;
}

void CListView::setClearOnFocusOut(bool value) {
    mClearOnFocusOut = value;
}

void CListView::setFocusOnEnter(bool value) {
    mFocusOnEnter = value;
}

void CListView::mouseReleaseEvent(QMouseEvent* event) {
    // A named variable is needed because signal_selectedItem takes a non-const reference, which
    // cannot bind to a temporary.
    QModelIndex index = indexAt(event->pos());
    // With the flag off, a left release on empty space takes the second branch and reports an
    // invalid index.
    if (!index.isValid() && mClearOnBlankClick) {
        clearSelection();
        emit signal_unCheckedItem();
    } else if (event->button() == Qt::LeftButton) {
        emit signal_selectedItem(index);
    }
    QListView::mouseReleaseEvent(event);
}

void CListView::keyPressEvent(QKeyEvent* event) {
    QAbstractItemView::keyPressEvent(event);
    if (event->key() == Qt::Key_Delete) emit signal_keyDelete();
}

void CListView::focusOutEvent(QFocusEvent* event) {
    // Only a mouse click elsewhere counts, so leaving by Tab or switching windows keeps the
    // selection.
    if (mClearOnFocusOut && event->reason() == Qt::MouseFocusReason) {
        clearSelection();
        emit signal_unCheckedItem();
    }
}

void CListView::enterEvent(QEvent* /*event*/) {
    if (mFocusOnEnter) setFocus();
}

void CListView::closeEvent(QCloseEvent* /*event*/) {
    emit signal_close();
}

void CListView::hideEvent(QHideEvent* /*event*/) {
    emit signal_close();
}

void CListView::showEvent(QShowEvent* /*event*/) {
    emit signal_show();
}

}  // namespace KYZUVideoEngine::Cutbench
