/*
 * Sets up a combo box with its own list view as popup and passes that view's show and close
 * signals on as its own. The silent setters change the selection without telling listeners, for
 * code that mirrors outside state into the box. Wheel events are handled or handed on according to
 * one flag.
 */
#include "editor/widgets/CComboBox.h"

#include <QSignalBlocker>
#include <QWheelEvent>

#include "editor/widgets/CListView.h"

namespace KYZUVideoEngine::Cutbench {

CComboBox::CComboBox(QWidget* parent) : QComboBox(parent) {
    auto* popup = new CListView(this);
    popup->setItemAlignment(Qt::AlignCenter);
    setView(popup);
    popup->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // A plain list popup that keeps to the number of visible items.
    setStyleSheet(QStringLiteral("QComboBox{combobox-popup:0;}"));
    setMaxVisibleItems(5);
    connect(popup, &CListView::signal_show, this, &CComboBox::signal_showEvent);
    connect(popup, &CListView::signal_close, this, &CComboBox::signal_closeEvent);
}

void CComboBox::setWheelEnabled(bool enabled) {
    mWheelEnabled = enabled;
}

void CComboBox::setCurrentIndexSilently(int index) {
    // The blocker restores the earlier blocking state when it goes out of scope, so nested use
    // works.
    const QSignalBlocker blocker(this);
    setCurrentIndex(index);
}

void CComboBox::setCurrentTextSilently(const QString& text) {
    const QSignalBlocker blocker(this);
    setCurrentText(text);
}

void CComboBox::wheelEvent(QWheelEvent* event) {
    if (mWheelEnabled) {
        QComboBox::wheelEvent(event);
    } else {
        // An ignored wheel event travels on to the parent widget.
        event->ignore();
    }
}

}  // namespace KYZUVideoEngine::Cutbench
