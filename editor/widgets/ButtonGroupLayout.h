#pragma once

#include <QBoxLayout>
#include <QList>
#include <QWidget>

namespace KYZUVideoEngine::Cutbench {

// The layout rule the two button groups share: a row (Qt::Horizontal) or a
// column of the buttons, tight for a checkable group and framed for a plain
// one. Rebuilding takes the buttons out of the old layout, deletes it (and
// whatever stretches it held) and lays them out again, in order, without
// alignment.
template <typename Button>
QBoxLayout* rebuildButtonLayout(QWidget* group, QBoxLayout* old, const QList<Button*>& buttons,
                                int orientation, bool checkable) {
    if (old) {
        for (Button* button : buttons) old->removeWidget(button);
        delete old;
    }
    QBoxLayout* layout =
        orientation == Qt::Horizontal ? static_cast<QBoxLayout*>(new QHBoxLayout()) : new QVBoxLayout();
    if (checkable) {
        layout->setSpacing(0);
        layout->setContentsMargins(0, 0, 0, 0);
    } else {
        layout->setSpacing(10);
        layout->setContentsMargins(6, 2, 6, 2);
    }
    for (Button* button : buttons) layout->addWidget(button, 0);
    group->setLayout(layout);
    return layout;
}

// Where addButton puts a button: a row keeps it at the top left, a column
// at the top.
inline Qt::Alignment addedButtonAlignment(int orientation) {
    return orientation == Qt::Horizontal ? Qt::AlignLeft | Qt::AlignTop : Qt::AlignTop;
}

}  // namespace KYZUVideoEngine::Cutbench
